import { describe, expect, it } from 'vitest';
import { enterMove, type KeyBox } from './editorKeys';

// b(row, flags): u usable, f filled, p passed over, d discount
const b = (row: number, flags = 'u'): KeyBox => ({
  row,
  usable: flags.includes('u'),
  filled: flags.includes('f'),
  passOver: flags.includes('p'),
  disc: flags.includes('d'),
});

describe('Enter in an entry form', () => {
  // party code, party name (filled), phone, then line 0: code, count, width, disc, name; line 1: code, count
  const form = [b(-1), b(-1, 'uf'), b(-1, 'up'), b(0), b(0), b(0, 'u'), b(0, 'ud'), b(0), b(1), b(1)];
  it.each([
    ['after the code box a filled name box and the phone box are passed over', 0, { to: 3 }],
    ['inside a line: the next empty box of that line', 4, { to: 5 }],
    ['inside a line the discount box is passed over', 5, { to: 7 }],
    ['at the end of a line: the first box of the next line, even when filled', 7, { to: 8 }],
  ])('%s', (_n, from, move) => {
    expect(enterMove(form, from)).toEqual(move);
  });

  it('a line without empty boxes left moves on; the last line asks for a new line', () => {
    const lines = [b(0), b(0, 'uf'), b(0, ''), b(1), b(1, 'uf'), b(1, 'f')];
    expect(enterMove(lines, 0)).toEqual({ to: 3 });
    expect(enterMove(lines, 3)).toEqual({ append: true });
  });

  it('outside the lines: the next empty writable box, else the first button', () => {
    const totals = [b(0, 'uf'), b(-1, 'up'), b(-1, ''), b(-1), b(-1, 'uf')];
    expect(enterMove(totals, 1)).toEqual({ to: 3 });
    expect(enterMove(totals, 3)).toEqual({ button: true });
  });
});
