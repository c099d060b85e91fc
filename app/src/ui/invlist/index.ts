// The invoice list of the customers section, and the saved card that the invoice tabs show after
// a new invoice (registered in SAVED_CARD of the editor).
import { SAVED_CARD } from '../invoice/open';
import { SavedCard } from './SavedCard';

export { InvoiceList } from './InvoiceList';
export { InvoiceCard } from './InvoiceCard';
export { SavedCard } from './SavedCard';
export { TabSettings } from './TabSettings';

SAVED_CARD.card = SavedCard;
