// "Shutdown & review", the evening ritual: what got done today and what slipped, a line for the
// journal and a hand-off for tomorrow, kept in a note. Incomplete tasks stay where they are.

import { useQueryClient } from "@tanstack/react-query";
import { Moon } from "lucide-react";
import { useEffect, useState } from "react";
import { invalidateFamilies } from "../../data";
import { api, type ShutdownReview } from "../../protocol";
import { toast, toastError } from "../../services";
import { Button, Field } from "../../ui";
import { RitualFrame, RitualGroup } from "./RitualFrame";
import { NOTE_FAILED, NOTE_SAVED, REVIEW_FAILED, shutdownNoteBody } from "./ritualText";

type Load = { state: "loading" } | { state: "failed" } | { state: "ready"; review: ShutdownReview };

export function ShutdownDialog({ onClose }: { onClose: () => void }) {
  const client = useQueryClient();
  const [load, setLoad] = useState<Load>({ state: "loading" });
  const [journal, setJournal] = useState("");
  const [handoff, setHandoff] = useState("");
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let live = true;
    api.shutdownReview().then(
      (review) => live && setLoad({ state: "ready", review }),
      (error: unknown) => {
        if (!live) return;
        toastError(error, REVIEW_FAILED);
        setLoad({ state: "failed" });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  const save = async () => {
    setSaving(true);
    try {
      await api.saveShutdownNote(shutdownNoteBody(journal, handoff));
    } catch (error) {
      toastError(error, NOTE_FAILED);
      setSaving(false);
      return;
    }
    toast.success(NOTE_SAVED);
    void invalidateFamilies(client, ["notes", "note"]).catch(() => {});
    onClose();
  };

  const footer = (
    <>
      <Button variant="ghost" disabled={saving} onClick={onClose}>
        Cancel
      </Button>
      <Button
        variant="primary"
        disabled={saving || load.state === "loading"}
        onClick={() => void save()}
      >
        {saving ? "Saving…" : "Save & close out"}
      </Button>
    </>
  );
  return (
    <RitualFrame
      title="Shutdown & review"
      subtitle="What got done, what slipped, and a line for tomorrow. Incomplete tasks stay put — nothing is rolled forward automatically."
      icon={Moon}
      onClose={onClose}
      footer={footer}
    >
      {load.state === "loading" && <p className="rt-status">Looking back over your day…</p>}
      {load.state === "failed" && <p className="rt-status">Couldn't load your review.</p>}
      {load.state === "ready" && (
        <>
          <div className="rt-figures">
            <div className="rt-figure">
              <span className="rt-figure__value">{load.review.counts.completed}</span>
              <span className="rt-figure__caption">done today</span>
            </div>
            <div className="rt-figure">
              <span className="rt-figure__value">{load.review.counts.slipped}</span>
              <span className="rt-figure__caption">slipped</span>
            </div>
          </div>
          <RitualGroup title="Completed" tasks={load.review.completed} />
          <RitualGroup title="Slipped (still open)" tasks={load.review.slipped} slipped />
          <div className="rt-fields">
            <Field
              label={load.review.journalPrompt}
              placeholder="A win, a blocker, a thought…"
              value={journal}
              onChange={(event) => setJournal(event.target.value)}
              data-autofocus
            />
            <Field
              label="Hand-off for tomorrow (optional)"
              placeholder="The one thing to pick up first tomorrow…"
              hint="Surfaced at the top of tomorrow's “Plan my day”."
              value={handoff}
              onChange={(event) => setHandoff(event.target.value)}
            />
          </div>
        </>
      )}
    </RitualFrame>
  );
}
