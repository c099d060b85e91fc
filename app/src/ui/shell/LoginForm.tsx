// The login card: user name and password, the session's message, and "دخول".
import { useState } from 'preact/hooks';
import { login } from '../../data/store';
import { shown } from '../common/lang';
import { TEXT } from './texts';

/** `title`: the factory's name as the last shown document had it, over the boxes when known. */
export function LoginForm({ loading, msg, title = '' }: { loading: boolean; msg: string; title?: string }) {
  const [name, setName] = useState('');
  const [pw, setPw] = useState('');
  const ready = name.trim() !== '' && pw !== '' && !loading;
  const go = () => {
    if (ready) void login(name, pw);
  };
  return (
    <form
      class="fa-lg fa-card"
      onSubmit={(e) => {
        e.preventDefault();
        go();
      }}
    >
      {title && <div class="fa-lgname">{title}</div>}
      <label class="fa-lgf">
        <span>{TEXT.loginUser}</span>
        <input
          class="fa-in"
          dir="ltr"
          autocomplete="username"
          value={name}
          onInput={(e) => setName(e.currentTarget.value)}
        />
      </label>
      <label class="fa-lgf">
        <span>{TEXT.loginPassword}</span>
        <input
          class="fa-in"
          type="password"
          dir="ltr"
          autocomplete="current-password"
          value={pw}
          onInput={(e) => setPw(e.currentTarget.value)}
        />
      </label>
      {msg && <div class="fa-red">{shown(msg)}</div>}
      <button class="fa-btn fa-lgbtn" type="submit" disabled={!ready}>
        {loading ? TEXT.loginBusy : TEXT.loginButton}
      </button>
    </form>
  );
}
