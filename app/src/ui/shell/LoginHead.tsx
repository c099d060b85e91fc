import { TEXT } from './texts';

export function LoginHead() {
  return (
    <header class="app-head">
      <img class="fa-logo" src="./icon.svg" alt="" />
      <h1 class="fa-h1s">{TEXT.builtInTitle}</h1>
      <p class="app-sub">{TEXT.builtInSub}</p>
    </header>
  );
}
