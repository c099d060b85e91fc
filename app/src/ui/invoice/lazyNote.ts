// The delivery-note editor and the customer price sheet serve only delivery-note factories: they are
// loaded as a chunk of their own the first time such a factory opens them.
import { lazySection } from '../lazy';

export const DeliveryEditor = lazySection(() => import('./DeliveryEditor').then((m) => m.DeliveryEditor));
export const PriceSheet = lazySection(() => import('../customers/PriceSheet').then((m) => m.PriceSheet));
