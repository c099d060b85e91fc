import { LoginHead } from './shell/LoginHead';

export function App() {
  return (
    <div>
      <LoginHead />
      <div class="fa-note">{__BUILD__}</div>
    </div>
  );
}
