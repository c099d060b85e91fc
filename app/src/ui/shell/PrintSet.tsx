// The print settings control of the toolbar: paper "A4"/"A5" and orientation, written to "fa-print"
// at every change, and the language of printed documents ("fa-print-lang").
import { useState } from 'preact/hooks';
import {
  DEFAULT_PRINT,
  ORIENT_LABELS,
  PRINT_LANG_LABELS,
  PRINT_KEY,
  printSettingsText,
  readPrintSettings,
  type PrintSettings,
} from '../../core/print';
import { choosePrintLang, loadPrintLangChoice } from '../print/printLang';
import { TEXT } from './texts';

function load(): PrintSettings {
  try {
    return readPrintSettings(localStorage.getItem(PRINT_KEY));
  } catch {
    return DEFAULT_PRINT;
  }
}

export function PrintSet() {
  const [p, setP] = useState(load);
  const [pl, setPl] = useState(loadPrintLangChoice);
  const change = (patch: Partial<PrintSettings>) => {
    const next = { ...load(), ...patch };
    try {
      localStorage.setItem(PRINT_KEY, printSettingsText(next));
    } catch {
      // storage unavailable: the choice holds while the page lives
    }
    setP(next);
  };
  return (
    <span class="fa-prgrp no-print">
      <select
        class="fa-in fa-prset no-print"
        title={TEXT.paperTitle}
        value={p.paper}
        onChange={(e) => change({ paper: e.currentTarget.value === 'A5' ? 'A5' : 'A4' })}
      >
        <option value="A4">A4</option>
        <option value="A5">A5</option>
      </select>
      <select
        class="fa-in fa-prset no-print"
        title={TEXT.orientTitle}
        value={p.orient}
        onChange={(e) => change({ orient: e.currentTarget.value === 'landscape' ? 'landscape' : 'portrait' })}
      >
        <option value="portrait">{ORIENT_LABELS.portrait}</option>
        <option value="landscape">{ORIENT_LABELS.landscape}</option>
      </select>
      <select
        class="fa-in fa-prset fa-prlang no-print"
        title={PRINT_LANG_LABELS.title}
        aria-label={PRINT_LANG_LABELS.title}
        value={pl}
        onChange={(e) => {
          const c = e.currentTarget.value === 'ar' ? 'ar' : 'ui';
          choosePrintLang(c);
          setPl(c);
        }}
      >
        <option value="ui">{PRINT_LANG_LABELS.ui}</option>
        <option value="ar">{PRINT_LANG_LABELS.ar}</option>
      </select>
    </span>
  );
}
