// The non-task rows of a grouped tree: a section's heading and the placeholder of an empty
// status section.

import { memo } from "react";
import type { SectionHead } from "../model/visibleRows";

export const SectionHeading = memo(function SectionHeading({ head }: { head: SectionHead }) {
  return (
    <div className="lv-section" data-section={head.key} role="heading" aria-level={2}>
      <span
        className={`lv-dot lv-dot--${head.tone}`}
        style={head.tone === "status" && head.color ? { background: head.color } : undefined}
      />
      <span className="lv-section__name">{head.name}</span>
      <span className="lv-section__count">{head.count}</span>
    </div>
  );
});

export const DropHere = memo(function DropHere({ sectionKey }: { sectionKey: string }) {
  return (
    <div className="lv-drop-here" data-drop-section={sectionKey}>
      Drop here
    </div>
  );
});
