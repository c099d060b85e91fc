// The factory's identity in Chromium: the owner sets the name, a logo and a login background, logs
// out and finds the login screen dressed with them; a social icon leaves the page; the message bar
// moves; an invoice prints the factory's address, phone and tax number.
import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, saved, seed } from './fixtures';

const fresh = (extra: object = {}) => ({
  bk: { last: new Date().toISOString() },
  entry: { skip: true },
  ...extra,
});

/** A picture drawn in the page: `w` × `h`, white (or clear) with a dark red block, as PNG or JPEG. */
async function picture(
  page: Page,
  o: { w: number; h: number; block: [number, number, number, number]; clear?: boolean; type?: string },
): Promise<Buffer> {
  const url = await page.evaluate((o) => {
    const c = document.createElement('canvas');
    c.width = o.w;
    c.height = o.h;
    const g = c.getContext('2d')!;
    if (!o.clear) {
      g.fillStyle = '#fff';
      g.fillRect(0, 0, o.w, o.h);
    }
    g.fillStyle = '#a01010';
    g.fillRect(...o.block);
    return c.toDataURL(o.type || 'image/png');
  }, o);
  return Buffer.from(url.split(',')[1], 'base64');
}

/** Size and centre colour of a stored picture address. */
function measure(page: Page, src: string) {
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d')!;
    g.drawImage(img, 0, 0);
    const [r, gr, b] = g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
    return { w: c.width, h: c.height, centre: [r, gr, b] };
  }, src);
}

async function openEntryCard(page: Page, title: string) {
  await page.locator('.fa-tabrow .fa-tabs').getByText('الإعدادات', { exact: true }).click();
  await page.locator('.fa-subnav').getByText('الشاشة الافتتاحية', { exact: true }).click();
  await page.locator('.ent-ibh', { hasText: title }).click();
}

async function logOut(page: Page) {
  await page.locator('#fa-outbtn').click();
  await page.locator('.fa-outmodal').getByRole('button', { name: 'تأكيد' }).click();
  await expect(page.locator('.fa-lg input[type=password]')).toBeVisible();
}

test('the name, a logo and a login background dress the login screen after logging out', async ({ page }) => {
  await open(page, fresh(), 'الإعدادات');

  // factory data: a 2000 × 400 logo whose ink (600 × 200) sits in its right part
  const card = page.locator('.br-factory');
  await card.locator('.br-name input').fill('مصنع النور للإسفنج');
  await card.locator('.br-addr input').fill('المنطقة الصناعية، قطعة 12');
  await card.locator('.br-tax input').fill('123-456-789');
  const logo = await picture(page, { w: 2000, h: 400, block: [1200, 100, 600, 200] });
  await card
    .locator('.br-logo1 input[type=file]')
    .setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: logo });
  await expect(card.locator('.br-logo1 img')).toBeVisible();
  await card.locator('.br-save').click();
  await expect(card.locator('.br-ok')).toHaveText('✓ تم الحفظ');
  const doc = await saved(page, (d) => d.brand?.name === 'مصنع النور للإسفنج');
  expect(doc.brand).toMatchObject({ addr: 'المنطقة الصناعية، قطعة 12', tax: '123-456-789', sub: '' });
  // drawn 1400 wide, the ink is 420 × 140 at x 840; the cut shows all of it, not the paper beside it
  const cut = await measure(page, doc.brand.logo);
  expect(cut.w).toBeGreaterThanOrEqual(420);
  expect(cut.w).toBeLessThanOrEqual(422);
  expect(cut.h).toBeGreaterThanOrEqual(140);
  expect(cut.h).toBeLessThanOrEqual(142);
  expect(cut.centre).toEqual([160, 16, 16]);

  // the login screen's logo (transparent, a white-free mark) and the wide background
  await openEntryCard(page, 'خلفية شاشة الدخول');
  const bg = await picture(page, { w: 2400, h: 1350, block: [0, 0, 1200, 1350], type: 'image/jpeg' });
  await page
    .locator('[data-pic=loginBg] .br-pick:not(.br-cam) input')
    .setInputFiles({ name: 'bg.jpg', mimeType: 'image/jpeg', buffer: bg });
  await expect(page.locator('.br-body .br-ok')).toHaveText('✓ تم تغيير خلفية الكمبيوتر');
  const mark = await picture(page, { w: 300, h: 100, block: [20, 20, 200, 60], clear: true });
  await page
    .locator('[data-pic=loginLogo] .br-pick:not(.br-cam) input')
    .setInputFiles({ name: 'mark.png', mimeType: 'image/png', buffer: mark });
  await expect(page.locator('.br-body .br-ok')).toHaveText('✓ اتحفظ اللوجو');
  const after = await saved(page, (d) => !!d.loginBg && !!d.loginLogo);
  expect(after.loginBg).toMatch(/^data:image\/jpeg;base64,/);
  expect((await measure(page, after.loginBg)).w).toBe(1920);
  expect(await measure(page, after.loginLogo)).toMatchObject({ w: 200, h: 60 });
  // the login screen's copy is the small one
  await expect
    .poll(() => page.evaluate(() => localStorage.getItem('fa-lgbg')?.length ?? 0))
    .toBeGreaterThan(0);
  expect((await measure(page, (await page.evaluate(() => localStorage.getItem('fa-lgbg')))!)).w).toBe(960);

  await logOut(page);
  await expect(page.locator('.fa-lghero-custom .fa-lglogo-custom')).toBeVisible();
  await expect(page.locator('.fa-lgname')).toHaveText('مصنع النور للإسفنج');
  const body = await page.evaluate(() => getComputedStyle(document.body).backgroundImage);
  expect(body).toMatch(/^url\("data:image\/jpeg;base64,/);
  if (process.env.SHOT_OUT) await page.screenshot({ path: join(process.env.SHOT_OUT, 'login-pictures.png') });
});

test('a social icon opens its page outside the program; an empty or unsafe one stays inert', async ({
  page,
}) => {
  await open(page, fresh(), 'الإعدادات');
  await openEntryCard(page, 'روابط التواصل الاجتماعي');
  const box = (k: string) => page.locator(`.br-soc[data-soc=${k}] input`);
  await box('fb').fill('facebook.com/varno.kest');
  await box('x').fill('javascript:alert(1)');
  await box('fb').click(); // leaves the X box
  await expect(page.locator('.br-soc[data-soc=x] .br-bad')).toBeVisible();
  await box('ig').click(); // leaves the Facebook box: written with its scheme
  await expect(box('fb')).toHaveValue('https://facebook.com/varno.kest');
  const doc = await saved(page, (d) => !!d.soc?.fb);
  expect(doc.soc).toEqual({ fb: 'https://facebook.com/varno.kest' });

  await logOut(page);
  if (process.env.SHOT_OUT) await page.screenshot({ path: join(process.env.SHOT_OUT, 'login-plain.png') });
  const icons = page.locator('.fa-socrow .fa-soc');
  await expect(icons).toHaveCount(5);
  await expect(page.locator('.fa-soc[data-soc=th]')).not.toHaveAttribute('href', /./);
  await expect(page.locator('.fa-soc[data-soc=x]')).not.toHaveAttribute('href', /./);
  await expect(page.locator('.fa-soc[data-soc=fb]')).toHaveAttribute('rel', /noopener/);
  // the page itself stays; the address goes out in a window of its own
  await page
    .context()
    .route('https://facebook.com/**', (r) => r.fulfill({ body: 'ok', contentType: 'text/plain' }));
  const out = page.context().waitForEvent('request', (r) => r.url().startsWith('https://facebook.com/'));
  await page.locator('.fa-soc[data-soc=fb]').click();
  expect((await out).url()).toBe('https://facebook.com/varno.kest');
  await page.locator('.fa-soc[data-soc=th]').click();
  expect(page.url()).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/$/);
  await expect(page.locator('.fa-lg')).toBeVisible();
});

test('the message bar stands over the top bar and moves; switched off it is gone', async ({ page }) => {
  await open(page, fresh({ tick: { on: true, txt: '  خصم   10% على الفوم  ', fs: 20, dur: 5 } }));
  const bar = page.locator('.tk-bar');
  await expect(bar).toBeVisible();
  await expect(bar.locator('.tk-t').first()).toHaveText('خصم 10% على الفوم');
  expect(await page.evaluate(() => document.documentElement.style.getPropertyValue('--fa-tick-h'))).toBe(
    '36px',
  );
  const shift = () =>
    page.locator('.tk-row').evaluate((e) => new DOMMatrix(getComputedStyle(e).transform).m41);
  const first = await shift();
  await expect.poll(shift).not.toBe(first);
  // the owner switches it off on the ticker tab
  await page.locator('.fa-tabrow .fa-tabs').getByText('الإعدادات', { exact: true }).click();
  await page.locator('.fa-subnav').getByText('الشريط المتحرك', { exact: true }).click();
  await page.getByRole('button', { name: 'الشريط شغّال — اضغط للإيقاف' }).click();
  await expect(page.locator('.tk-bar:not(.tk-pv)')).toHaveCount(0);
  expect(await page.evaluate(() => document.documentElement.classList.contains('fa-tick-on'))).toBe(false);
  // the preview keeps running with the sample text
  await page.locator('.br-tktxt input').fill('');
  await expect(page.locator('.tk-pv .tk-t').first()).toHaveText('نص تجريبي — اكتب النص اللي عايزه');
});

test('an invoice prints the factory address, phone and tax registration number', async ({ page }) => {
  const dir = mkdtempSync(join(tmpdir(), 'fa-brand-'));
  try {
    await page.addInitScript(() => {
      window.print = () => window.dispatchEvent(new Event('beforeprint'));
    });
    await seed(
      page,
      fresh({
        next: 10,
        brand: { name: 'مصنع النور', addr: 'العاشر من رمضان', phone: '0155 123 4567', tax: '987-654-321' },
        customers: [{ id: 1, name: 'أحمد سمير', code: 7 }],
        invoices: [
          {
            id: 2,
            no: 501,
            ser: 'f',
            custId: 1,
            date: '2026-12-01',
            cash: false,
            vat: true,
            disc: 0,
            transport: 0,
            prev: 0,
            down: 0,
            lines: [{ dens: 'فوم 25', qty: 1, w: 100, l: 200, h: 10, price: 3000 }],
          },
        ],
      }),
    );
    await page.goto('/');
    await page.locator('.fa-tabrow .fa-tabs').getByText('العملاء', { exact: true }).click();
    await page.locator('.fa-ptabrow').getByText('الفواتير السابقة', { exact: true }).click();
    await page.locator('table.fa-reptb tbody tr').first().click();
    const lh = page.locator('.fa-inv .fa-sheet .fa-lh');
    await expect(lh).toContainText('العاشر من رمضان');
    await expect(lh).toContainText('رقم التسجيل الضريبي: 987-654-321');
    await page.locator('.fa-inv').getByRole('button', { name: '🖨 طباعة', exact: true }).click();
    await expect(page.locator('#fa-printroot .fa-lh')).toContainText('987-654-321');
    await page.emulateMedia({ media: 'print' });
    const file = join(dir, 'invoice.pdf');
    await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
    const text = execFileSync('pdftotext', [file, '-']).toString();
    expect(text).toContain('987-654-321');
    expect(text).toContain('0155 123 4567');
    if (process.env.SHOT_OUT)
      execFileSync('pdftoppm', [
        '-r',
        '70',
        '-png',
        '-f',
        '1',
        '-l',
        '1',
        file,
        join(process.env.SHOT_OUT, 'letterhead'),
      ]);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
