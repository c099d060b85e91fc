import { expect, test } from '@playwright/test';

test('a first start opens on the working screen, right to left, in the embedded fonts', async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('.tb-name')).toHaveText('الفارنو لمستلزمات المراتب');
  expect(await page.evaluate(() => getComputedStyle(document.body).direction)).toBe('rtl');
  await page.evaluate(() => document.fonts.ready);
  const loaded = await page.evaluate(() =>
    [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family),
  );
  expect(loaded.some((f) => /Noto Sans Arabic/.test(f))).toBe(true);
});
