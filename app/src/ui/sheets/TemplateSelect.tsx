// The list "قالب الفاتورة" of the factory identity card. The card keeps the choice until its own
// save, then stores it with setTemplate(value) (core/sheet):
//
//   <TemplateSelect stored={brand.template ?? ''} value={tpl} onChange={setTpl} />
import { templateOptions } from '../../core/sheet';
import { TEXT } from './texts';

export function TemplateSelect(props: { stored: string; value: string; onChange: (v: string) => void }) {
  return (
    <label class="fa-fld fa-tplsel">
      <span>{TEXT.templateLabel}</span>
      <select class="fa-in" value={props.value} onChange={(e) => props.onChange(e.currentTarget.value)}>
        {templateOptions(props.stored).map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}
