// The login screen's hero: the factory's own login logo alone when one is stored ("fa-login-logo"),
// else the built-in mark with the title, the line and the product's name.
import { safePicture } from '../../core/brand';
import { KEYS, readCopy } from '../brand/copies';
import { TEXT } from './texts';

export function LoginHead() {
  const logo = safePicture(readCopy(KEYS.logo));
  if (logo)
    return (
      <header class="app-head fa-lghero-custom">
        <img class="fa-lglogo-custom" src={logo} alt="" />
      </header>
    );
  return (
    <header class="app-head">
      <img class="fa-logo" src="./icon.svg" alt="" />
      <h1 class="fa-h1s">{TEXT.builtInTitle}</h1>
      <p class="app-sub">{TEXT.builtInSub}</p>
      <div class="fa-lgprod" dir="ltr">
        {TEXT.productName}
      </div>
    </header>
  );
}
