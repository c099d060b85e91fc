// The overdue customers window fills the main screen's overdue slot. It is a chunk of its own,
// loaded as the working screen first shows.
import { lazySection } from '../lazy';
import { SLOTS } from '../shell/slots';

SLOTS.overdue = lazySection(() => import('./Overdue').then((m) => m.OverdueAlert));
