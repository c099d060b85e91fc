// Where Enter takes the cursor in an entry form. Enter never submits; it moves on to the next box
// that still needs typing. The form describes its boxes in document order; this decides the move.

export interface KeyBox {
  /** the line the box belongs to (0, 1, ...), or -1 outside the lines */
  row: number;
  /** visible, enabled and writable (check boxes never take part) */
  usable: boolean;
  /** holds a value: text not empty; a list whose value is neither empty nor "0" */
  filled: boolean;
  /** always passed over: boxes whose placeholder is "0", and the phone box */
  passOver: boolean;
  /** a discount box (its label contains "خصم") */
  disc: boolean;
}

export type Move =
  /** focus the box at this index */
  | { to: number }
  /** append a line, then focus the first box of the new line */
  | { append: true }
  /** focus the first enabled button of the form */
  | { button: true };

const wanted = (b: KeyBox) => b.usable && !b.filled && !b.passOver;

/**
 * The move of Enter pressed in box `from`. Inside a line: the next empty writable box of the same
 * line that is not a discount box; else the first box of the following line, appending a line when
 * this is the last one. Elsewhere: the next empty writable box of the form; else the first button.
 */
export function enterMove(boxes: KeyBox[], from: number): Move {
  const here = boxes[from];
  if (here && here.row >= 0) {
    for (let j = from + 1; j < boxes.length && boxes[j].row === here.row; j++) {
      if (wanted(boxes[j]) && !boxes[j].disc) return { to: j };
    }
    const first = boxes.findIndex((b) => b.row === here.row + 1);
    return first >= 0 ? { to: first } : { append: true };
  }
  for (let j = from + 1; j < boxes.length; j++) if (wanted(boxes[j])) return { to: j };
  return { button: true };
}
