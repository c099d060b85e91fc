// Texts of the send buttons and their messages, and what a press ends in.
export const SEND_TEXTS = {
  image: 'إرسال صورة',
  pdf: 'إرسال PDF',
  pdfButton: 'PDF',
  busy: '...',
  shared: 'تم فتح المشاركة، اختر واتساب.',
  downloaded: 'تم تنزيل الملف.',
  downloadedSend: 'تم تنزيل الملف على الجهاز، أرسله من واتساب كمرفق.',
  downloadedPlain: 'تم تنزيل الملف على الجهاز.',
  failed: 'تعذر إنشاء الملف، حاول مرة أخرى.',
} as const;

export type SendKind = 'image' | 'pdf';

/** What a press ended in: a message (empty for none) and whether it is a failure. */
export interface SendResult {
  text: string;
  ok: boolean;
}
