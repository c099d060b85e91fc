// Texts of the print buttons.
import { texts } from '../../core/lang';
export const PRINT_TEXTS = texts(
  'print.PRINT_TEXTS',
  {
    print: '🖨 طباعة',
    printList: '🖨 طباعة القائمة',
  },
  {
    print: '🖨 Print',
    printList: '🖨 Print the list',
  },
);
