// fa-print73: the documents path, run as the page is parsed. An entry form without a sheet of its
// own (a return, a sales statement being written) prints the document built from its values.
import { installFormDocPath } from '../print/formDoc';

try {
  installFormDocPath(window);
} catch {
  /* the forms' own print buttons still work */
}
