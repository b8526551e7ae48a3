// One turn of the transcript: the person's text, or the assistant's Markdown with the cards of
// the tasks and notes it touched, its other actions as chips, and a proposal waiting for approval.

import { BookOpen, Check, CheckCircle2, Circle, X } from "lucide-react";
import { useNavigate } from "react-router";
import { useEditor } from "../services/editorController";
import { Button } from "../ui";
import { Markdown } from "../viewKit/markdown/Markdown";
import { formatDueLabel, isPastDue } from "./model/formatDueLabel";
import { tightenEmphasis } from "./model/tightenEmphasis";
import { turnCards } from "./model/turnCards";
import type { ChatTurn } from "./useAssistantChat";
import type { AiNoteCard, AiTaskCard } from "../protocol";

function TaskCard({ task }: { task: AiTaskCard }) {
  const editor = useEditor();
  const done = task.completed === true;
  const due = formatDueLabel(task.dueAt);
  const late = isPastDue(task.dueAt, done);
  return (
    <div className="tuvo-card" data-task-id={task.id}>
      {done ? (
        <CheckCircle2 size={18} className="tuvo-card__glyph tuvo-card__glyph--done" aria-hidden />
      ) : (
        <Circle size={18} className="tuvo-card__glyph" aria-hidden />
      )}
      <div className="tuvo-card__body">
        <span className={done ? "tuvo-card__title tuvo-card__title--done" : "tuvo-card__title"}>
          {task.title}
        </span>
        {(due || task.listName) && (
          <span className="tuvo-card__meta">
            {due && (
              <span
                className={late ? "tuvo-card__due--late" : undefined}
                title={late ? "Overdue" : undefined}
              >
                {due}
              </span>
            )}
            {due && task.listName && " · "}
            {task.listName}
          </span>
        )}
      </div>
      <Button
        size="sm"
        variant="ghost"
        aria-label={`Open task ${task.title}`}
        onClick={() => editor.open(task.id)}
      >
        Open
      </Button>
    </div>
  );
}

function NoteCard({ note, onLeave }: { note: AiNoteCard; onLeave(): void }) {
  const navigate = useNavigate();
  return (
    <div className="tuvo-card" data-note-id={note.id}>
      <BookOpen size={18} className="tuvo-card__glyph" aria-hidden />
      <div className="tuvo-card__body">
        <span className="tuvo-card__title">{note.title}</span>
      </div>
      <Button
        size="sm"
        variant="ghost"
        aria-label={`Open note ${note.title}`}
        onClick={() => {
          onLeave();
          navigate(`/notes?note=${encodeURIComponent(note.id)}`);
        }}
      >
        Open
      </Button>
    </div>
  );
}

interface TurnViewProps {
  turn: ChatTurn;
  inFlight: boolean;
  onConfirm(key: number): void;
  onCancel(key: number): void;
  /** Closes the panel (a note card leaves for the notes page). */
  onLeave(): void;
}

export function TurnView({ turn, inFlight, onConfirm, onCancel, onLeave }: TurnViewProps) {
  if (turn.role === "user") return <div className="tuvo-turn--user">{turn.content}</div>;
  const cards = turnCards(turn.actions);
  const proposal = turn.confirm;
  return (
    <div className="tuvo-turn--assistant">
      <Markdown text={tightenEmphasis(turn.content)} />
      {cards.tasks.map((task) => (
        <TaskCard key={task.id} task={task} />
      ))}
      {cards.notes.map((note) => (
        <NoteCard key={note.id} note={note} onLeave={onLeave} />
      ))}
      {cards.chips.length > 0 && (
        <div className="tuvo-chips">
          {cards.chips.map((action, i) => (
            <span key={i} className={action.ok ? "tuvo-chip" : "tuvo-chip tuvo-chip--failed"}>
              {action.ok ? (
                <Check size={12} aria-label="Done" />
              ) : (
                <X size={12} aria-label="Failed" />
              )}
              {action.detail}
            </span>
          ))}
        </div>
      )}
      {proposal && (
        <div className="tuvo-proposal" role="group" aria-label="Proposed changes">
          <Markdown text={tightenEmphasis(proposal.summary)} />
          <ul>
            {proposal.actions.map((action, i) => (
              <li key={i}>{action.detail}</li>
            ))}
          </ul>
          {turn.confirmState === "pending" ? (
            <div className="tuvo-proposal__buttons">
              <Button
                variant="primary"
                size="sm"
                disabled={inFlight}
                onClick={() => onConfirm(turn.key)}
              >
                Confirm
              </Button>
              <Button size="sm" disabled={inFlight} onClick={() => onCancel(turn.key)}>
                Cancel
              </Button>
            </div>
          ) : (
            <span className="tuvo-proposal__state">
              {turn.confirmState === "confirmed" ? "Confirmed" : "Cancelled"}
            </span>
          )}
        </div>
      )}
    </div>
  );
}
