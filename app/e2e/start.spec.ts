import { expect, test } from '@playwright/test';

test('the start page shows the Arabic header right to left', async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('.app-head .app-sub')).toHaveText('خامات وشاسيهات واسفنج وفوم');
  expect(await page.evaluate(() => getComputedStyle(document.body).direction)).toBe('rtl');
});
