#!/usr/bin/env bash
# The size budget of the application's main script (dist/assets/index-*.js), as read and compressed:
# it is what every start of the program parses. Set from its size when the budget was introduced
# (171.6 kB, 57.6 kB gzip) plus a quarter, room for the screens still to come; see docs/architecture.md.
# Raised by 20 kB (5 kB gzip) for the purchases list and view and the two return screens (18.6 kB,
# 4.8 kB gzip).
# Raised by 5 kB (5 kB gzip) for the invoice editor's refusals of figures it cannot take, with their
# reasons, and the number box's (3.0 kB, 1.2 kB gzip).
# Raised by 5 kB for the return screens' party search box (under 1 kB).
# Raised by 5 kB (5 kB gzip) for delivery notes and customer prices (about 4 kB, 1.3 kB gzip in the
# main script: the line rules and the editor's share; the delivery-note editor and the price sheet load
# as a chunk of their own).
# Raised by 5 kB for the month-by-month sums and the stock and balances that follow an edit of a few
# invoices (4.0 kB, 1.3 kB gzip).
# Raised by 5 kB for the discount job, its quiet check and the overdue window's slot (about 1.2 kB; the
# window itself is a chunk of its own), with main already 2.7 kB over after the cash list and backups.
# Raised by 5 kB for the account statement's window of rows and its print copies (about 1 kB).
# Gzip raised by 5 kB: the discount job's kept repair candidates (0.3 kB) took the main script to
# 97.0 kB gzip, just over.
# Raised by 5 kB for the sharing bar and the PDF button on the documents (2.2 kB, 0.7 kB
# gzip; the capture, the PDF writer and html-to-image load on the first press).
# Raised by 10 kB (5 kB gzip) for the factory's identity in every start: the login screen's logo,
# background and social icons, the message bar, the decoration and the login copies (9.8 kB, 4.1 kB
# gzip; the owner's settings cards and the picture preparation load as chunks of their own).
# Raised by 5 kB for the factory server: the session taking a merged document, the server's address
# for the screens and the users tab's slot (about 0.6 kB; the users screen loads as a chunk of its own).
# Raised by 35 kB (10 kB gzip) for the English interface: every screen's text table in its second
# language, the pattern table of built texts and the language switch (about 31 kB, 8 kB gzip).
# Raised by 10 kB (5 kB gzip) for themes, sizes and zoom (6.8 kB, 2.8 kB gzip: applying a saved theme
# and the device's weights at start, the page zoom and Ctrl + / − / 0; the theme tables, the style text
# builders, the themes tab, the font picker and the designer load as chunks of their own).
# Raised by 10 kB (5 kB gzip) for the printed documents' language (7.1 kB, 2.8 kB gzip: the sheets'
# and the invoice design's English tables, the printed-language choice, the fixed words and cash
# lines of the pattern table).
set -euo pipefail
dist=${1:-app/dist}
BUDGET=375000      # bytes
BUDGET_GZIP=127000  # bytes, gzip -9

shopt -s nullglob
scripts=("$dist"/assets/index-*.js)
if [ ${#scripts[@]} -ne 1 ]; then
  echo "bundle budget: expected one main script in $dist/assets, found ${#scripts[@]}"
  exit 1
fi
js=${scripts[0]}
size=$(stat -c %s "$js")
gz=$(gzip -9 -c "$js" | wc -c)
kb() { awk -v b="$1" 'BEGIN { printf "%.1f kB", b / 1000 }'; }
echo "main script $(basename "$js"): $(kb "$size") ($(kb "$gz") gzip); budget $(kb $BUDGET) ($(kb $BUDGET_GZIP) gzip)"
if [ "$size" -gt $BUDGET ] || [ "$gz" -gt $BUDGET_GZIP ]; then
  echo "bundle budget: the main script is over its budget (see docs/architecture.md)"
  exit 1
fi
