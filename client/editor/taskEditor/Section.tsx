// One section of the task editor: a header button (glyph, title, count, badge, chevron) that opens
// and closes its body, with an optional control at the header's right outside the toggle. A closed
// section keeps its body mounted, so text typed in it survives closing.

import { ChevronDown, type LucideIcon } from "lucide-react";
import { useId, useState, type ReactNode } from "react";
import { Icon, cx } from "../../ui";

export interface SectionProps {
  title: string;
  icon: LucideIcon;
  count?: number;
  badge?: ReactNode;
  /** At the header's right, outside the toggle (an add button). */
  action?: ReactNode;
  defaultOpen?: boolean;
  children: ReactNode;
  className?: string;
}

export function Section({
  title,
  icon,
  count,
  badge,
  action,
  defaultOpen = false,
  children,
  className,
}: SectionProps) {
  const [open, setOpen] = useState(defaultOpen);
  const bodyId = useId();
  return (
    <section className={cx("te-section", open && "te-section--open", className)}>
      <div className="te-section__head">
        <button
          type="button"
          className="te-section__toggle"
          aria-expanded={open}
          aria-controls={bodyId}
          onClick={() => setOpen((was) => !was)}
        >
          <Icon icon={icon} size={14} />
          <span className="te-section__title">{title}</span>
          {count !== undefined && <span className="te-section__count">{count}</span>}
          {badge}
          <Icon icon={ChevronDown} size={14} className="te-section__chevron" />
        </button>
        {action && <span className="te-section__action">{action}</span>}
      </div>
      <div id={bodyId} className="te-section__body" hidden={!open}>
        {children}
      </div>
    </section>
  );
}
