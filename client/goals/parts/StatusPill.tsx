// A goal's or key result's health as a small coloured label, and the dot of the master list.

import { STATUS_COLOR, STATUS_LABEL, type GoalStatus } from "../model/health";

export function StatusPill({ status }: { status: GoalStatus }) {
  return (
    <span className="gl-pill" data-status={status} style={{ color: STATUS_COLOR[status] }}>
      {STATUS_LABEL[status]}
    </span>
  );
}

export function StatusDot({ status }: { status: GoalStatus }) {
  return (
    <span
      className="gl-dot"
      aria-hidden="true"
      style={{ background: STATUS_COLOR[status] }}
      data-status={status}
    />
  );
}
