// The editor's words for a figure box it cannot take (core/editor's BOX_BOUNDS).
import { BOX_BOUNDS, type BoxKey } from '../../core/editor';
import { fmtNum } from '../../core/money';
import type { NumFault } from '../../core/read';
import { T } from './texts';

/** Why the box is refused: "مش رقم", "لازم صفر أو أكتر", "من 0 لـ 100", "الحد الأقصى 100,000". */
export function faultText(key: BoxKey, fault: NumFault): string {
  if (fault === 'nan') return T.nan;
  if (key === 'disc') return T.pct;
  if (fault === 'low') return T.low;
  return T.high + fmtNum(BOX_BOUNDS[key].max);
}
