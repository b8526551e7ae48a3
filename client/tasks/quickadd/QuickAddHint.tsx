import { X } from "lucide-react";
import { IconButton, Tooltip } from "../../ui";
import { useQuickAddHint } from "./hintStore";
import "./quickadd.css";

/** The first-use tip under a composer's chips: shown until dismissed and while nothing matched. */
export function QuickAddHint({ matched }: { matched: boolean }) {
  const { visible, dismiss } = useQuickAddHint(matched);
  if (!visible) return null;
  return (
    <div className="tuvo-quick-hint">
      <span>
        Type naturally — <b>tomorrow 3pm</b>, <b>#list</b>, <b>@label</b>, <b>!p3</b>, <b>~30m</b>{" "}
        become chips.
      </span>
      <Tooltip content="Got it" describe={false}>
        <IconButton label="Dismiss tip" icon={X} size="sm" tooltip={false} onClick={dismiss} />
      </Tooltip>
    </div>
  );
}
