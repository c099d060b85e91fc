// The record-level merge, offered to the page as __faMerge for the local backend's synchronisation.
import { mergeDocs } from '../core/merge';

(window as unknown as { __faMerge?: typeof mergeDocs }).__faMerge = mergeDocs;
