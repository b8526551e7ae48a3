// The what's-new button of the sidebar's foot and of the collapsed rail: the sparkles glyph, and
// the number of entries not seen yet as a badge. Pressing it opens the panel.

import { Sparkles } from "lucide-react";
import { Icon, Tooltip } from "../../ui";
import { openWhatsNew, useUnseenWhatsNew } from "./whatsNewStore";
import "./whatsNew.css";

export function WhatsNewButton({ size = 16 }: { size?: number }) {
  const unseen = useUnseenWhatsNew();
  return (
    <Tooltip content="What's new" describe={false}>
      <button
        type="button"
        className="sb-icon-link wn-button"
        aria-label={unseen > 0 ? `What's new — ${unseen} new` : "What's new"}
        onClick={openWhatsNew}
      >
        <Icon icon={Sparkles} size={size} />
        {unseen > 0 && <span className="sb-badge">{unseen > 99 ? "99+" : unseen}</span>}
      </button>
    </Tooltip>
  );
}
