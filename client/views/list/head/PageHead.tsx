// The list page's head: the list's icon and name (a people marker on a shared list) and the
// List / Board / Gantt switch. It also fills the frame's page-title slot (the narrow top bar).

import { ChartGantt, Kanban, List as ListIcon, Users } from "lucide-react";
import { useEffect } from "react";
import { usePageTitleSlot } from "../../../services/slots";
import type { ListNode, ListViewMode } from "../../../protocol";
import { Icon, SegmentedControl, Tooltip, type Segment } from "../../../ui";
import { ListGlyph } from "./ListGlyph";

const MODES: readonly Segment<ListViewMode>[] = [
  { value: "list", label: "List", icon: ListIcon },
  { value: "board", label: "Board", icon: Kanban },
  { value: "gantt", label: "Gantt", icon: ChartGantt },
];

export interface PageHeadProps {
  list: ListNode | null;
  mode: ListViewMode;
  onModeChange: (mode: ListViewMode) => void;
  /** Shown at the right of the head (the page's overflow menu, when it has entries). */
  actions?: React.ReactNode;
}

function SharedMarker() {
  return (
    <Tooltip content="Shared list">
      <span className="lv-head__shared" tabIndex={0} aria-label="Shared list">
        <Icon icon={Users} size={14} />
      </span>
    </Tooltip>
  );
}

export function PageHead({ list, mode, onModeChange, actions }: PageHeadProps) {
  const name = list?.name ?? "List";
  const shared = !!list && (list.shared || !!list.sharedBy);
  const { set: setTitle } = usePageTitleSlot();

  useEffect(() => {
    setTitle(
      <span className="lv-title-slot">
        <ListGlyph icon={list?.icon} color={list?.color} size={16} />
        <span className="lv-title-slot__name">{name}</span>
      </span>,
    );
  }, [setTitle, list?.icon, list?.color, name]);
  useEffect(() => () => setTitle(null), [setTitle]);

  return (
    <header className="lv-head">
      <div className="lv-head__title">
        <ListGlyph icon={list?.icon} color={list?.color} size={22} />
        <h1 className="lv-head__name">{name}</h1>
        {shared && <SharedMarker />}
      </div>
      <div className="lv-head__actions">
        <SegmentedControl
          label="View"
          options={MODES}
          value={mode}
          onChange={onModeChange}
          size="sm"
        />
        {actions}
      </div>
    </header>
  );
}
