// Creating or editing a goal: its name, the OKR / Simple switch, the target date and a
// description. The date field's value travels as it is ("YYYY-MM-DD", or "" for none).

import { useState, type FormEvent } from "react";
import type { Goal, GoalInput, GoalMode } from "../../protocol";
import { Button, Field, SegmentedControl, TextAreaField, Tooltip } from "../../ui";

const MODES = [
  { value: "okr", label: "OKR" },
  { value: "simple", label: "Simple" },
] as const;

const pad = (n: number) => String(n).padStart(2, "0");

/** The date field's value for a target instant: its local day. */
export function dateFieldValue(targetDate: string | null): string {
  if (!targetDate) return "";
  const d = new Date(targetDate);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export interface GoalFormProps {
  initial?: Goal;
  onSubmit: (input: GoalInput & { name: string }) => Promise<boolean>;
  onCancel: () => void;
}

export function GoalForm({ initial, onSubmit, onCancel }: GoalFormProps) {
  const [name, setName] = useState(initial?.name ?? "");
  const [mode, setMode] = useState<GoalMode>(initial?.mode ?? "okr");
  const [targetDate, setTargetDate] = useState(dateFieldValue(initial?.targetDate ?? null));
  const [description, setDescription] = useState(initial?.description ?? "");
  const [busy, setBusy] = useState(false);
  const blocked = name.trim() === "" || busy;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (blocked) return;
    setBusy(true);
    const ok = await onSubmit({ name: name.trim(), description, mode, targetDate });
    if (!ok) setBusy(false);
  };

  return (
    <form
      className="gl-form gl-form--goal"
      aria-label={initial ? "Edit goal" : "New goal"}
      onSubmit={(e) => void submit(e)}
    >
      {!initial && (
        <div className="gl-form__intro">
          <h2 className="gl-form__heading">New goal</h2>
          <p className="gl-form__line">
            Name the outcome, pick OKR mode to track measurable key results, or Simple for casual
            milestones — then link the lists and tasks that move it forward.
          </p>
        </div>
      )}
      <Field
        label="Name"
        placeholder="Objective, e.g. Increase user adoption"
        value={name}
        onChange={(e) => setName(e.target.value)}
        autoFocus
      />
      <div className="gl-form__row">
        <Tooltip content="OKR mode frames it as Objective + Key Results">
          <span className="gl-form__mode">
            <SegmentedControl
              label="Mode"
              options={MODES}
              value={mode}
              onChange={setMode}
              size="sm"
            />
          </span>
        </Tooltip>
        <Field
          label="Target date"
          type="date"
          value={targetDate}
          onChange={(e) => setTargetDate(e.target.value)}
        />
      </div>
      <TextAreaField
        label="Description"
        placeholder="What does success look like? (optional)"
        value={description}
        onChange={(e) => setDescription(e.target.value)}
      />
      <div className="gl-form__actions">
        <Button variant="ghost" onClick={onCancel}>
          Cancel
        </Button>
        <Button variant="primary" type="submit" disabled={blocked}>
          {initial ? "Save changes" : "Create goal"}
        </Button>
      </div>
    </form>
  );
}
