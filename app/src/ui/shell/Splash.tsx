// The entry splash: the factory's entry picture (or the built-in one) and one button "دخول".
import { useEffect } from 'preact/hooks';
import { TEXT } from './texts';

/** The built-in entry picture and greeting sound of this edition (no sound is shipped). */
export const BUILT_IN_SPLASH = './icon.svg';
export const ENTRY_SOUND = '';

function isPng(img: string): boolean {
  return /^data:image\/png/i.test(img) || /\.png(\?|#|$)/i.test(img);
}

/** Plays the greeting once; when the view refuses sound before any interaction, at the first press. */
function playOnce(url: string): () => void {
  if (!url) return () => {};
  let gone = false;
  const later = () => {
    off();
    if (!gone) new Audio(url).play().catch(() => {});
  };
  const off = () => {
    document.removeEventListener('pointerdown', later, true);
    document.removeEventListener('keydown', later, true);
  };
  new Audio(url).play().catch(() => {
    if (gone) return;
    document.addEventListener('pointerdown', later, true);
    document.addEventListener('keydown', later, true);
  });
  return () => {
    gone = true;
    off();
  };
}

export function Splash({ img, mute, onEnter }: { img: string; mute: boolean; onEnter: () => void }) {
  const src = img || BUILT_IN_SPLASH;
  const plain = !img || isPng(img);
  useEffect(() => (mute ? undefined : playOnce(ENTRY_SOUND)), []);
  return (
    <div
      class={'bsm' + (plain ? ' bsm-plain' : '')}
      style={plain ? undefined : { backgroundImage: `url("${src}")` }}
    >
      <div class="bsm-in">
        <div class={'bsm-box' + (plain ? ' bsm-tr' : '')}>
          <img class="bsm-img" src={src} alt="" />
          {!img && <div class="bsm-title">{TEXT.builtInTitle}</div>}
          {!img && <div class="bsm-sub">{TEXT.builtInSub}</div>}
          <button class="bsm-btn" type="button" onClick={onEnter} autofocus>
            {TEXT.enter}
          </button>
        </div>
      </div>
    </div>
  );
}
