// Draws the pending confirmation request: a small dialog with a glyph, title, message, an
// optional read-only text and the button row. The confirm button has the initial focus.

import type { LucideIcon } from "lucide-react";
import { Archive, CircleAlert, CircleHelp, Copy, Info, LogOut, Trash2 } from "lucide-react";
import { Button, Dialog } from "../../ui";
import "./dialogs.css";
import { answerConfirm, useConfirmRequest, type ConfirmIcon } from "../../services/dialogs";

const GLYPH: Record<ConfirmIcon, LucideIcon> = {
  trash: Trash2,
  circle: CircleHelp,
  alert: CircleAlert,
  info: Info,
  archive: Archive,
  logout: LogOut,
  copy: Copy,
};

function selectAll(el: HTMLTextAreaElement | null): void {
  el?.select();
}

export function ConfirmViewport() {
  const request = useConfirmRequest();
  if (!request) return null;
  const { id, kind, danger } = request;
  const no = (): void => answerConfirm(id, false);
  const yes = (): void => answerConfirm(id, true);
  return (
    <Dialog
      key={id}
      open
      onClose={no}
      role="alertdialog"
      size="sm"
      title={request.title}
      description={request.message}
      icon={GLYPH[request.icon]}
      tone={danger ? "danger" : "default"}
      showClose={false}
      footer={
        <>
          {kind === "confirm" && <Button onClick={no}>{request.cancelLabel}</Button>}
          <Button variant={danger ? "danger" : "primary"} onClick={yes} data-autofocus="">
            {request.confirmLabel}
          </Button>
        </>
      }
    >
      {kind === "text" ? (
        <textarea
          className="confirm-text"
          readOnly
          rows={3}
          value={request.text ?? ""}
          aria-label={request.title}
          ref={selectAll}
          onFocus={(event) => event.currentTarget.select()}
        />
      ) : undefined}
    </Dialog>
  );
}
