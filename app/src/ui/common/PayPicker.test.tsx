// @vitest-environment jsdom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { NO_PAY, payFields, type Pay } from '../../core/payment';
import { PayPicker } from './PayPicker';

/** A picker held by a screen: every change is drawn again, as a screen's state would. */
function mount(requireWho = false) {
  const box = document.createElement('div');
  document.body.append(box);
  let value: Pay = NO_PAY;
  const draw = () =>
    render(
      <PayPicker
        value={value}
        whos={['سيد', 'فاطمة']}
        requireWho={requireWho}
        onChange={(p) => {
          value = p;
          draw();
        }}
      />,
      box,
    );
  act(draw);
  const btn = (label: string) => [...box.querySelectorAll('button')].find((b) => b.textContent === label)!;
  const input = (sel: string, v: string) =>
    act(() => {
      const el = box.querySelector<HTMLInputElement>(sel)!;
      el.value = v;
      el.dispatchEvent(new Event('input', { bubbles: true }));
    });
  return { box, btn, input, click: (label: string) => act(() => btn(label).click()), value: () => value };
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('the payment-details picker', () => {
  it('starts on cash, four methods in order, the cash one titled', () => {
    const p = mount();
    const methods = [...p.box.querySelectorAll('.fa-pm')];
    expect(methods.map((b) => b.textContent)).toEqual(['نقدي', 'كاش', 'إنستا باي', 'شيك']);
    expect(methods[0].className).toContain('on');
    expect(methods[0].getAttribute('title')).toBe('فلوس في الخزنة');
    expect(p.box.querySelector('.fa-pm-chq')).toBeNull();
  });

  it('a cheque takes its number and due date; leaving the cheque drops them from the record', () => {
    const p = mount();
    p.click('شيك');
    expect(p.box.textContent).toContain('الخانة الثانية: تاريخ استحقاق الشيك (اختياري)');
    p.input('.fa-pm-chqno', ' 551 ');
    p.input('.fa-pm-due', '2026-04-01');
    p.click('فاطمة');
    expect(payFields(p.value())).toEqual({ pm: 'cheque', chq: '551', due: '2026-04-01', who: 'فاطمة' });
    p.click('كاش');
    expect(p.box.querySelector('.fa-pm-chq')).toBeNull();
    expect(payFields(p.value())).toEqual({ pm: 'voda', who: 'فاطمة' });
  });

  it.each<[boolean, string]>([
    [false, ''],
    [true, 'سيد'],
  ])('pressing the chosen handler again (handler required: %s) leaves %j', (required, left) => {
    const p = mount(required);
    p.click('سيد');
    expect(p.value().who).toBe('سيد');
    p.click('سيد');
    expect(p.value().who).toBe(left);
  });
});
