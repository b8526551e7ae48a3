// The recap after a stop: the task, this session and the total tracked against the plan. Shown in
// the timer bar's corner until dismissed.

import { CheckCircle2, X } from "lucide-react";
import { IconButton, Icon, Tooltip } from "../../ui";
import { recapText, type RecapFacts } from "./recap";

export interface Recap extends RecapFacts {
  taskId: string;
  taskTitle: string;
}

export interface TimerRecapProps {
  recap: Recap;
  onOpenTask: (taskId: string) => void;
  onDismiss: () => void;
}

export function TimerRecap({ recap, onOpenTask, onDismiss }: TimerRecapProps) {
  const text = recapText(recap);
  return (
    <section className="ft-recap" aria-label="Focus session recap" data-tone={text.tone ?? "none"}>
      <div className="ft-recap__head">
        <span className="ft-recap__badge" aria-hidden="true">
          <Icon icon={CheckCircle2} size={16} />
        </span>
        <button
          type="button"
          className="ft-recap__task"
          onClick={() => {
            onOpenTask(recap.taskId);
            onDismiss();
          }}
        >
          {recap.taskTitle}
        </button>
        <IconButton label="Dismiss" icon={X} size="sm" onClick={onDismiss} />
      </div>
      <p className="ft-recap__line">
        <span className="ft-recap__session">{text.session}</span>
        <span className="ft-recap__dot" aria-hidden="true">
          {" "}
          ·{" "}
        </span>
        <span className="ft-recap__tracked">{text.tracked}</span>
      </p>
      {text.bar && (
        <Tooltip content={text.bar.tooltip} describe={false}>
          <div
            className="ft-recap__bar"
            role="meter"
            aria-label={text.bar.tooltip}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(text.bar.percent)}
            tabIndex={0}
          >
            <span className="ft-recap__fill" style={{ width: `${text.bar.percent}%` }} />
          </div>
        </Tooltip>
      )}
      <p className="ft-recap__verdict">{text.verdict}</p>
    </section>
  );
}
