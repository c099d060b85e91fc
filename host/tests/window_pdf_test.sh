#!/usr/bin/env bash
# The print engine's own PDF in the real window: a customer's account statement of 500 invoices is
# written by kestPrintPdf into the Downloads folder (a file of that name is already there: it is kept
# and the new one is numbered), its Arabic name is text in the PDF (pdftotext), and the desktop's
# file manager (a stand-in on a private session bus) is asked to show exactly that file. The PDF
# holds no picture. It is the statement's paper copy, not the card on screen: every row (the screen
# draws the newest 300), black on white and grey (the card's head and figures are coloured).
# Usage: window_pdf_test.sh <repository root> <build folder>   (PDF_OUT=<folder> keeps the PDF)
set -euo pipefail
repo=$(realpath "$1")
build=$(realpath "$2")
if [ -z "${DISPLAY:-}" ]; then
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
tmp=$(mktemp -d)
fm=""
trap '[ -n "$fm" ] && kill "$fm" 2>/dev/null; rm -rf "$tmp"' EXIT
root="$tmp/root"
mkdir -p "$root/data" "$tmp/home/Downloads" "$tmp/home/.config"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
fail() { echo "FAIL: $*" >&2; [ -f "$root/logs/app.log" ] && cat "$root/logs/app.log" >&2; exit 1; }

# The small generated factory with most of its invoices moved onto its first customer.
code=$(node --input-type=module -e '
import { generate } from "'"$repo"'/tools/gen.mjs";
import { writeFileSync } from "fs";
const d = generate(1, "small");
const c = d.customers[0];
d.invoices.slice(0, 500).forEach((i) => (i.custId = c.id));
// a second customer whose statement is a few pages long
const c2 = d.customers[1];
d.invoices.slice(500).forEach((i) => { if (i.custId === c2.id) i.custId = c.id; });
d.invoices.slice(500, 530).forEach((i) => (i.custId = c2.id));
writeFileSync(process.argv[1], JSON.stringify(d));
console.log((c.code ?? 1) + "\t" + d.invoices[d.invoices.length - 1].no + "\t" + c.name + "\t" + (c2.code ?? 2));
' "$root/data/state.json")
IFS=$'\t' read -r code invoice name code2 <<<"$code"
echo "customer $code: $name"
echo "an earlier file" >"$HOME/Downloads/كشف حساب - $name.pdf"

"$build/fake_filemanager" "$tmp/shown" >"$tmp/fm.out" &
fm=$!
for _ in $(seq 50); do grep -q ready "$tmp/fm.out" && break; sleep 0.1; done
grep -q ready "$tmp/fm.out" || fail "the stand-in file manager did not start"

cd "$repo"
# One run of the probe page in mode $1 (tools/probe-page.js: pdf, pdfinv); sets $file and $pdf.
press() {
  BUILD="$build" APP_DIST="$repo/app/dist" tools/window-run.sh "$root" "$1" "$tmp/pdf.report" >/dev/null
  file=$(sed -n 's/^[0-9.]* pdf //p' "$tmp/pdf.report")
  [ -n "$file" ] || fail "no PDF ($1): $(cat "$tmp/pdf.report")"
  pdf="$HOME/Downloads/$file"
  [ -n "${PDF_OUT:-}" ] && cp "$pdf" "$PDF_OUT/window-${1// /-}.pdf"
  return 0
}

# Whether the PDF's text ($tmp/text) holds $1. The text comes out as the letters' shaped forms
# (U+FB50..U+FEFF), with direction marks and stray blanks: compare the compatibility form (NFKC:
# the plain letters) without marks and blanks.
has_text() {
  node -e 'const fs = require("fs");
    const plain = (s) => s.normalize("NFKC").replace(/[\s\u200e\u200f\u202a-\u202e]/g, "");
    process.exit(plain(fs.readFileSync(process.argv[1], "utf8")).includes(plain(process.argv[2])) ? 0 : 1);' \
    "$tmp/text" "$1"
}

# The statement's paper copy in $pdf on the paper whose size pdfinfo gives as $1 ("595 x 842").
paper_copy() {
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
  [ "${pages:-0}" -ge 5 ] || fail "$pages pages"
  case "$size" in "$1"*) ;; *) fail "page size $size, not $1" ;; esac
  # Text and rules only (the generated factory has no logo): the screen's backdrop and shadows,
  # which the print engine draws as a page-size picture on every page, stay off paper.
  pictures=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
  [ "$pictures" -eq 0 ] || fail "$pictures pictures in the PDF"
  pdftotext "$pdf" "$tmp/text" || fail "pdftotext"
  has_text "$name" || fail "the customer's name is not text in the PDF"
  # Each row starts with its date: the 500 invoices alone are more rows than the screen draws
  # (small print comes out with blanks between the digits).
  rows=$(tr -d ' ' <"$tmp/text" | grep -Eo '[0-9]{4}-[0-9]{2}-[0-9]{2}' | wc -l)
  [ "$rows" -ge 500 ] || fail "$rows dated rows in the PDF"
  # The paper copy's rows are one line each, about 30 to a page (the screen's card, wrapped into a
  # narrow table, held 5).
  [ $((pages * 25)) -le "$rows" ] || fail "$rows rows on $pages pages"
  # The first page at 40 dpi: no pixel whose channels differ by more than 40 of 255 (the screen's
  # card has a brown head and coloured figures).
  rm -f "$tmp"/page*.ppm
  pdftoppm -r 40 -f 1 -l 1 "$pdf" "$tmp/page" || fail "pdftoppm"
  node -e 'const b = require("fs").readFileSync(process.argv[1]);
    // P6 header: magic, width, height, depth, each followed by one blank
    let at = 0; for (let n = 0; n < 4; n++) { while (b[at] > 32) at++; at++; }
    let coloured = 0;
    for (let i = at; i + 2 < b.length; i += 3)
      if (Math.max(b[i], b[i + 1], b[i + 2]) - Math.min(b[i], b[i + 1], b[i + 2]) > 40) coloured++;
    if (coloured) { console.error(coloured + " coloured pixels"); process.exit(1); }' "$(ls "$tmp"/page*.ppm | head -1)" ||
    fail "the first page is in colour: the screen's card, not the paper copy"
}

press "pdf $code A4"
[ "$file" = "كشف حساب - $name (1).pdf" ] || fail "written as \"$file\""
[ "$(cat "$HOME/Downloads/كشف حساب - $name.pdf")" = "an earlier file" ] || fail "the earlier file was overwritten"
paper_copy "595 x 842"
a4="$pages pages A4, $(stat -c %s "$pdf") bytes"

for _ in $(seq 50); do [ -s "$tmp/shown" ] && break; sleep 0.1; done
shown=$(node -e 'const { fileURLToPath } = require("url");
  for (const l of require("fs").readFileSync(process.argv[1], "utf8").split("\n")) if (l) console.log(fileURLToPath(l));' "$tmp/shown" 2>/dev/null || true)
[ "$shown" = "$pdf" ] || fail "the file manager was asked to show \"$shown\""

# The same on A5: the paper the device prints on.
press "pdf $code A5"
[ "$file" = "كشف حساب - $name (2).pdf" ] || fail "written as \"$file\""
paper_copy "420 x 595"
a5="$pages pages A5, $(stat -c %s "$pdf") bytes"

# An invoice's "PDF" on A5: its sheet alone, on one page, not the screen around it.
press "pdfinv $invoice A5"
case "$file" in "فاتورة-"*.pdf) ;; *) fail "the invoice written as \"$file\"" ;; esac
no=${file#فاتورة-}
no=${no%.pdf}
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
[ "$pages" = 1 ] || fail "the invoice on $pages pages"
case "$size" in "420 x 595"*) ;; *) fail "the invoice's page size $size" ;; esac
pdftotext "$pdf" "$tmp/text" || fail "pdftotext"
has_text "رقم $no" || fail "the invoice's number is not in its PDF"
! has_text "الفواتير السابقة" || fail "the invoice's PDF shows the screen's tabs"
# "إرسال صورة" of a statement of a few pages: every page arrives in Downloads under its own name
# (links clicked in one go left the window only the last), each an A4-shaped PNG cut between rows,
# and the last is the file shown.
before=$(wc -l <"$tmp/shown")
BUILD="$build" APP_DIST="$repo/app/dist" tools/window-run.sh "$root" "send $code2 A4 إرسال صورة" "$tmp/send.report" >/dev/null
grep -q "refused kestSaveFile: refused" "$tmp/send.report" || fail "a name with \"..\" was not refused"
[ ! -e "$HOME/escaped.png" ] || fail "a file was written outside Downloads"
mapfile -t saved < <(sed -n 's/^[0-9.]* saved //p' "$tmp/send.report")
[ "${#saved[@]}" -ge 3 ] || fail "${#saved[@]} pictures saved: $(cat "$tmp/send.report")"
base=${saved[0]%-1.png}
for i in "${!saved[@]}"; do
  [ "${saved[$i]}" = "$base-$((i + 1)).png" ] || fail "page $((i + 1)) saved as \"${saved[$i]}\""
  png="$HOME/Downloads/${saved[$i]}"
  [ -f "$png" ] || fail "${saved[$i]} is not in Downloads"
  node -e 'const b = require("fs").readFileSync(process.argv[1]);
    if (b.toString("latin1", 1, 4) !== "PNG" || b.toString("latin1", 12, 16) !== "IHDR") process.exit(2);
    const w = b.readUInt32BE(16), h = b.readUInt32BE(20);
    // an A4 page, portrait: 210 x 297
    if (w < 400 || Math.abs(h / w - 297 / 210) > 0.02) { console.error(w + " x " + h); process.exit(1); }' "$png" ||
    fail "${saved[$i]} is not an A4-shaped PNG"
done
# Each page is cut between two rows, none through one (the picture's rows once landed 12 px above
# where the page measured them: a sliver of the next row under each page, the top of the next
# page's first row cut off).
paths=()
for f in "${saved[@]}"; do paths+=("$HOME/Downloads/$f"); done
cuts=$(node tools/page-cuts.mjs "${paths[@]}" 2>&1) || fail "the pages cut through rows: $cuts"
count=$(ls "$HOME/Downloads" | grep -c -- "-[0-9]*\.png$" || true)
[ "$count" = "${#saved[@]}" ] || fail "$count pictures in Downloads for ${#saved[@]} pages"
grep -q "sendmsg " "$tmp/send.report" || fail "the bar said nothing"
for _ in $(seq 50); do [ "$(wc -l <"$tmp/shown")" -gt "$before" ] && break; sleep 0.1; done
shown=$(node -e 'const { fileURLToPath } = require("url");
  const ls = require("fs").readFileSync(process.argv[1], "utf8").split("\n").filter(Boolean);
  console.log(fileURLToPath(ls[ls.length - 1]));' "$tmp/shown" 2>/dev/null || true)
[ "$shown" = "$HOME/Downloads/${saved[-1]}" ] || fail "the file manager was asked to show \"$shown\""

echo "real window, statement pictures: ${#saved[@]} A4 pages, all in Downloads; $cuts"
echo "real window, statement PDF: ok ($a4; $a5); invoice $no: 1 page A5, $(stat -c %s "$pdf") bytes"
