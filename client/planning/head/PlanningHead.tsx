// The head of a planning page: the icon and title (in the frame's title slot too, which is what a
// narrow window shows), and the page's figures at the right.

import type { LucideIcon } from "lucide-react";
import { useEffect, type ReactNode } from "react";
import { usePageTitleSlot } from "../../services/slots";
import { Icon } from "../../ui";
import "../../viewKit/taskPageHead.css";
import "./planningHead.css";

export interface PlanningHeadProps {
  icon: LucideIcon;
  title: string;
  children?: ReactNode;
}

export function PlanningHead({ icon, title, children }: PlanningHeadProps) {
  const { set: setTitle } = usePageTitleSlot();
  useEffect(() => {
    setTitle(
      <span className="fp-title-slot">
        <Icon icon={icon} size={16} />
        <span>{title}</span>
      </span>,
    );
    return () => setTitle(null);
  }, [setTitle, icon, title]);

  return (
    <header className="fp-head pl-head">
      <div className="fp-head__title pl-head__title">
        <span className="pl-head__icon">
          <Icon icon={icon} size={18} />
        </span>
        <h1 className="fp-head__name">{title}</h1>
      </div>
      <div className="pl-head__figures">{children}</div>
    </header>
  );
}
