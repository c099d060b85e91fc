// "هل تريد الخروج؟" with "تأكيد" and "إلغاء"; a click outside the box closes it.
import { logout } from '../../data/store';
import { TEXT } from './texts';

export function LogoutDialog({ logo, onClose }: { logo: string; onClose: () => void }) {
  return (
    <div
      class="fa-outmodal no-print"
      onClick={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div class="fa-outbox" role="dialog" aria-modal="true">
        <img class="fa-outlogo" src={logo} alt="" />
        <div class="fa-outq">{TEXT.logoutQuestion}</div>
        <div class="fa-outbtns">
          <button
            class="fa-btn"
            type="button"
            onClick={() => {
              onClose();
              logout();
            }}
          >
            {TEXT.confirm}
          </button>
          <button class="fa-btn fa-ghost" type="button" onClick={onClose}>
            {TEXT.cancel}
          </button>
        </div>
      </div>
    </div>
  );
}
