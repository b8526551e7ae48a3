// The new-task pane, in the frame's third column while `useEditor().draft` is set: every field of
// a task filled in before it exists; nothing reaches the service until "Add task". It closes like
// the task editor (a short animation; Back closes it; Escape first leaves a focused field), and
// "Cancel" closes it at once.

import { useQuery } from "@tanstack/react-query";
import { X } from "lucide-react";
import {
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ChangeEvent,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import { queries } from "../data";
import { useOptimisticCreateTask } from "../data/optimistic";
import { motionDuration, toast, toastError, useHistoryBackClose } from "../services";
import { useEditor, type DraftInit } from "../services/editorController";
import { Button, IconButton, cx } from "../ui";
import { ImageAttachButton } from "../viewKit/attachments";
import { findList } from "../viewKit/model/listTree";
import { indentedTargetName, writableLists } from "../viewKit/model/writableLists";
import { useStagedImages } from "../viewKit/quickadd/useStagedImages";
import { addedMessage } from "./composerModel";
import { useBoardStatuses } from "./useBoardStatuses";
import { usePanelEscape } from "./usePanelEscape";
import {
  BEST_TIME_CHOICES,
  PRIORITY_CHOICES,
  canAdd,
  draftCreateBody,
  draftForm,
  effectiveStatus,
  singleLine,
  type BestTimeChoice,
  type DraftForm,
} from "./draftModel";
import "./newTaskPane.css";

export const ADD_TASK_FAILED = "Couldn't add the task. Please try again.";
/** The closing animation. */
const CLOSE_MS = 200;
const TITLE_MAX_PX = 120;

function Row({
  label,
  children,
  htmlFor,
}: {
  label: string;
  children: ReactNode;
  htmlFor: string;
}) {
  return (
    <div className="tuvo-draft__field">
      <label htmlFor={htmlFor} className="tuvo-draft__label">
        {label}
      </label>
      {children}
    </div>
  );
}

function Pane({ seed }: { seed: DraftInit }) {
  const editor = useEditor();
  const create = useOptimisticCreateTask();
  const tree = useQuery(queries.lists()).data;
  const types = useQuery(queries.taskTypes()).data ?? [];
  const labels = useQuery(queries.labels()).data ?? [];
  const targets = useMemo(() => writableLists(tree), [tree]);
  const [form, setForm] = useState<DraftForm>(() => draftForm(seed, targets[0]?.id ?? null));
  const { images, setImages, dropping, onPaste, dropHandlers } = useStagedImages();
  const [busy, setBusy] = useState(false);
  const [closing, setClosing] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const title = useRef<HTMLTextAreaElement>(null);
  const ids = useId();

  useEffect(() => {
    if (seed.images && seed.images.length > 0) setImages(seed.images);
  }, [seed, setImages]);
  // The first list, as soon as the lists arrive, when none was set.
  useEffect(() => {
    if (!form.listId && targets[0]) setForm((now) => ({ ...now, listId: targets[0].id }));
  }, [form.listId, targets]);

  const list = form.listId ? findList(tree, form.listId) : null;
  const board = useBoardStatuses(form.listId || null, !!list?.sharedBy);
  const set = <K extends keyof DraftForm>(key: K, value: DraftForm[K]): void =>
    setForm((now) => ({ ...now, [key]: value }));

  // The title grows with its content, up to a limit.
  useLayoutEffect(() => {
    const field = title.current;
    if (!field) return;
    field.style.height = "auto";
    field.style.height = `${Math.min(field.scrollHeight, TITLE_MAX_PX)}px`;
  }, [form.title]);
  useEffect(() => {
    const field = title.current;
    if (!field) return;
    field.focus({ preventScroll: true });
    field.setSelectionRange(field.value.length, field.value.length);
  }, []);

  const closeNow = editor.close;
  const closeTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(closeTimer.current), []);
  const closeAnimated = useCallback(() => {
    const wait = motionDuration(CLOSE_MS);
    if (wait <= 0) {
      closeNow();
      return;
    }
    setClosing(true);
    window.clearTimeout(closeTimer.current);
    closeTimer.current = window.setTimeout(closeNow, wait);
  }, [closeNow]);
  useHistoryBackClose(true, closeAnimated);
  usePanelEscape(root, closeAnimated);

  const addable = canAdd(form) && !busy;
  const add = async (): Promise<void> => {
    if (!canAdd(form) || busy) return;
    const body = draftCreateBody(form, seed.defaults, board);
    setBusy(true);
    try {
      await create(body, images);
      toast.success(addedMessage(targets, body.listId));
      closeNow();
    } catch (error) {
      toastError(error, ADD_TASK_FAILED);
      setBusy(false);
    }
  };

  // Command+Enter or Control+Enter adds from anywhere in the pane; Enter in the title ends it.
  const onPaneKeyDown = (event: KeyboardEvent<HTMLDivElement>): void => {
    if (event.key === "Enter" && (event.metaKey || event.ctrlKey)) {
      event.preventDefault();
      void add();
    }
  };
  const onTitleKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): void => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (!event.metaKey && !event.ctrlKey) event.currentTarget.blur();
  };
  const select =
    <K extends keyof DraftForm>(key: K, parse: (value: string) => DraftForm[K]) =>
    (event: ChangeEvent<HTMLSelectElement | HTMLInputElement>) =>
      set(key, parse(event.target.value));

  const addButton = (
    <Button size="sm" variant="primary" disabled={!addable} onClick={() => void add()}>
      Add task
    </Button>
  );
  const statusShown = board.length > 0;

  return (
    <div
      ref={root}
      className={cx("tuvo-draft", closing && "tuvo-draft--closing", dropping && "tuvo-draft--drop")}
      aria-label="New task"
      onKeyDown={onPaneKeyDown}
      {...dropHandlers}
    >
      <div className="tuvo-draft__head">
        <IconButton label="Close" icon={X} size="sm" onClick={closeAnimated} />
        <span className="tuvo-draft__caption">New task</span>
        {addButton}
      </div>
      <div className="tuvo-draft__body">
        <textarea
          ref={title}
          className="tuvo-draft__title"
          rows={1}
          value={form.title}
          placeholder="What needs doing?"
          aria-label="Title"
          onChange={(event) => set("title", singleLine(event.target.value))}
          onKeyDown={onTitleKeyDown}
          onPaste={onPaste}
        />
        <textarea
          className="tuvo-draft__description"
          value={form.description}
          placeholder="Add details, notes, links…"
          aria-label="Description"
          onChange={(event) => set("description", event.target.value)}
          onPaste={onPaste}
        />
        <div className="tuvo-draft__grid">
          <Row label="List" htmlFor={`${ids}-list`}>
            <select
              id={`${ids}-list`}
              className="tuvo-draft__control"
              value={form.listId}
              disabled={targets.length === 0}
              onChange={select("listId", (v) => v)}
            >
              {targets.length === 0 && <option value="">No lists</option>}
              {targets.map((t) => (
                <option key={t.id} value={t.id}>
                  {indentedTargetName(t)}
                </option>
              ))}
            </select>
          </Row>
          {statusShown && (
            <Row label="Status" htmlFor={`${ids}-status`}>
              <select
                id={`${ids}-status`}
                className="tuvo-draft__control"
                value={effectiveStatus(form.statusId, board)}
                onChange={select("statusId", (v) => v)}
              >
                <option value="">Default</option>
                {board.map((s) => (
                  <option key={s.id} value={s.id}>
                    {s.name}
                  </option>
                ))}
              </select>
            </Row>
          )}
          <Row label="Priority" htmlFor={`${ids}-priority`}>
            <select
              id={`${ids}-priority`}
              className="tuvo-draft__control"
              value={form.priority}
              onChange={select("priority", (v) => Number(v) as DraftForm["priority"])}
            >
              {PRIORITY_CHOICES.map((p) => (
                <option key={p.value} value={p.value}>
                  {p.label}
                </option>
              ))}
            </select>
          </Row>
          <Row label="Time estimate (min)" htmlFor={`${ids}-effort`}>
            <input
              id={`${ids}-effort`}
              className="tuvo-draft__control"
              type="number"
              min={0}
              inputMode="numeric"
              value={form.effort}
              onChange={select("effort", (v) => v)}
            />
          </Row>
          <Row label="Type" htmlFor={`${ids}-type`}>
            <select
              id={`${ids}-type`}
              className="tuvo-draft__control"
              value={form.type}
              onChange={select("type", (v) => v)}
            >
              <option value="">No type</option>
              {form.type && !types.some((t) => t.name === form.type) && (
                <option value={form.type}>{form.type}</option>
              )}
              {types.map((t) => (
                <option key={t.id} value={t.name}>
                  {t.name}
                </option>
              ))}
            </select>
          </Row>
          <Row label="Best time of day" htmlFor={`${ids}-best`}>
            <select
              id={`${ids}-best`}
              className="tuvo-draft__control"
              value={form.bestTime}
              onChange={select("bestTime", (v) => v as BestTimeChoice)}
            >
              {BEST_TIME_CHOICES.map((b) => (
                <option key={b.value} value={b.value}>
                  {b.label}
                </option>
              ))}
            </select>
          </Row>
          <Row label="Due date" htmlFor={`${ids}-due`}>
            <input
              id={`${ids}-due`}
              className="tuvo-draft__control"
              type="datetime-local"
              value={form.dueAt}
              onChange={select("dueAt", (v) => v)}
            />
          </Row>
          <Row label="Start date" htmlFor={`${ids}-start`}>
            <input
              id={`${ids}-start`}
              className="tuvo-draft__control"
              type="datetime-local"
              value={form.startAt}
              onChange={select("startAt", (v) => v)}
            />
          </Row>
        </div>
        <Row label="Labels / contexts" htmlFor={`${ids}-labels`}>
          <input
            id={`${ids}-labels`}
            className="tuvo-draft__control"
            value={form.labels}
            placeholder="@work, @waiting"
            list={`${ids}-label-names`}
            onChange={select("labels", (v) => v)}
          />
          <datalist id={`${ids}-label-names`}>
            {labels.map((l) => (
              <option key={l.name} value={l.name} />
            ))}
          </datalist>
        </Row>
        <div className="tuvo-draft__field">
          <span className="tuvo-draft__label">Photos</span>
          <div className="tuvo-draft__photos">
            <ImageAttachButton files={images} onChange={setImages} />
            {images.length > 0 && (
              <ul className="tuvo-draft__files" aria-label="Staged images">
                {images.map((file, index) => (
                  <li key={`${file.name}-${index}`}>{file.name || "Image"}</li>
                ))}
              </ul>
            )}
          </div>
        </div>
      </div>
      <div className="tuvo-draft__foot">
        <Button size="sm" variant="ghost" onClick={closeNow}>
          Cancel
        </Button>
        {addButton}
      </div>
    </div>
  );
}

export default function NewTaskPane() {
  const { draft } = useEditor();
  if (!draft) return null;
  // A new seed starts a new form.
  return <Pane key={draftKey(draft)} seed={draft} />;
}

const seedKeys = new WeakMap<DraftInit, number>();
let nextSeedKey = 1;
function draftKey(seed: DraftInit): number {
  let key = seedKeys.get(seed);
  if (key === undefined) {
    key = nextSeedKey++;
    seedKeys.set(seed, key);
  }
  return key;
}
