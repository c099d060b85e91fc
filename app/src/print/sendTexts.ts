// Texts of the send buttons and their messages, and what a press ends in.
import { texts } from '../core/lang';
export const SEND_TEXTS = texts(
  'send.SEND_TEXTS',
  {
    image: 'إرسال صورة',
    pdf: 'إرسال PDF',
    pdfButton: 'PDF',
    busy: '...',
    shared: 'تم فتح المشاركة، اختر واتساب.',
    downloaded: 'تم تنزيل الملف.',
    downloadedSend: 'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
    downloadedPlain: 'تم تنزيل الملف على الجهاز.',
    failed: 'تعذر إنشاء الملف، حاول مرة أخرى.',
  },
  {
    image: 'Send picture',
    pdf: 'Send PDF',
    pdfButton: 'PDF',
    busy: '...',
    shared: 'Sharing opened, choose WhatsApp.',
    downloaded: 'The file was downloaded.',
    downloadedSend: 'The file was downloaded on the device, send it from WhatsApp as an attachment.',
    downloadedPlain: 'The file was downloaded on the device.',
    failed: 'Could not make the file, try again.',
  },
);

export type SendKind = 'image' | 'pdf';

/** What a press ended in: a message (empty for none) and whether it is a failure. */
export interface SendResult {
  text: string;
  ok: boolean;
}
