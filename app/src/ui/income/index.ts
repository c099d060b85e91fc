// The invoice profit panel that the invoice editor and the invoice
// card draw (registered in PROFIT_BOX of the editor). The income statement section itself
// (IncomeSection.tsx) is loaded as a chunk of its own when its tab opens.
import { PROFIT_BOX } from '../invoice/open';
import { ProfitBox, ProfitChip } from './ProfitBox';

export { ProfitSwitch } from './ProfitBox';

PROFIT_BOX.box = ProfitBox;
PROFIT_BOX.chip = ProfitChip;
