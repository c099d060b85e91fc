// Texts of the themes tab.
import { texts } from '../../core/lang';

export const TEXT = texts(
  'themes.TEXT',
  {
    head: 'الثيمات',
    note: (n: number) =>
      'اضغط على أي ثيم يتطبق فورًا على الشاشة والفاتورة والطباعة (' +
      n +
      ' ثيم). الثيمات بتتحفظ مع بيانات المصنع وبتظهر في الموقعين.',
    delTitle: 'حذف الثيم',
    delAsk: 'حذف الثيم ده؟',
    lastOne: 'لازم يفضل ثيم واحد على الأقل',
    deleted: '✓ تم حذف الثيم',
    restore: (n: number) => 'استرجاع الثيمات المحذوفة (' + n + ')',
    restored: '✓ رجعت الثيمات المحذوفة',
    addHead: 'إضافة ثيم جديد',
    addNote: 'من صورة (لوحة ألوان) أو بألوانك انت. الثيم بيتحفظ مع بيانات المصنع.',
    name: 'اسم الثيم',
    primary: 'اللون الأساسي (الأشرطة)',
    light: 'لون الخلفية الفاتح',
    deco: 'لون الزخرفة',
    fromFile: 'اختيار صورة من الجهاز',
    fromCamera: 'تصوير بالكاميرا',
    useGradient: 'استخدم تدرج اللون الغامق من الصورة (مش لون واحد)',
    pictureWithGradient:
      '✓ طلعت الألوان من الصورة، وكمان التدرج بتاع اللون الغامق. عدّل لو حابب واكتب اسم واحفظ',
    picture: '✓ طلعت الألوان من الصورة. عدّل لو حابب واكتب اسم واحفظ',
    notPicture: 'الملف ده مش صورة',
    save: 'حفظ الثيم الجديد',
    noName: 'اكتب اسم الثيم',
    added: '✓ تمت إضافة الثيم وتطبيقه',
  } as const,
  {
    head: 'Themes',
    note: (n: number) =>
      'Press any theme to apply it at once to the screen, the invoice and printing (' +
      n +
      ' themes). Themes are saved with the factory details and show on both sites.',
    delTitle: 'Delete the theme',
    delAsk: 'Delete this theme?',
    lastOne: 'At least one theme must stay',
    deleted: '✓ Theme deleted',
    restore: (n: number) => 'Bring back the deleted themes (' + n + ')',
    restored: '✓ The deleted themes are back',
    addHead: 'Add a new theme',
    addNote:
      'From a picture (a colour palette) or with your own colours. The theme is saved with the factory details.',
    name: 'Theme name',
    primary: 'Main colour (bars)',
    light: 'Light background colour',
    deco: 'Ornament colour',
    fromFile: 'Choose a picture from this device',
    fromCamera: 'Take a photo',
    useGradient: 'Use the dark colour gradient of the picture (not a single colour)',
    pictureWithGradient:
      '✓ Colours taken from the picture, with the gradient of the dark colour. Adjust if you like, write a name and save',
    picture: '✓ Colours taken from the picture. Adjust if you like, write a name and save',
    notPicture: 'This file is not a picture',
    save: 'Save the new theme',
    noName: 'Write the theme name',
    added: '✓ Theme added and applied',
  },
);
