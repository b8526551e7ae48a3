// The quick-add sheet: a small composer rising from the bottom of the window, opened from
// anywhere (the frame's "+" buttons and the "tuvo:new-task" event). It files tasks into a chosen
// list with the quick-add grammar and the defaults of the filter in view, and stays open for the
// next one. The expand button moves what was typed into the new-task pane.

import { useQuery } from "@tanstack/react-query";
import { Maximize2, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { useLocation } from "react-router";
import { queries } from "../data";
import { useOptimisticCreateTask } from "../data/optimistic";
import type { Status } from "../protocol";
import { toast, toastError, useFocusTrap } from "../services";
import { useEditor } from "../services/editorController";
import { NEW_TASK_EVENT } from "../services/newTask";
import {
  QuickAddChips,
  QuickAddHint,
  boardStatusesFor,
  filterFromPath,
  quickAddLists,
  removeChipFromTitle,
  useQuickAddParse,
  type QuickAddCtx,
} from "../tasks";
import { Button, IconButton, cx } from "../ui";
import { ImageAttachButton } from "../viewKit/attachments";
import { findList } from "../viewKit/model/listTree";
import { indentedTargetName, writableLists } from "../viewKit/model/writableLists";
import { useStagedImages } from "../viewKit/quickadd/useStagedImages";
import { ChoiceMenu } from "../viewKit/toolbar/ChoiceMenu";
import {
  addedMessage,
  filterContext,
  initialSheetList,
  listFromPath,
  sheetCreateBody,
  sheetDraft,
  type SheetSources,
} from "./composerModel";
import "./quickAddSheet.css";

export const SHEET_PLACEHOLDER =
  "What needs doing?  (try \u201ctomorrow 3pm #list @label !p3 ~30m\u201d)";
export const ADD_TASK_FAILED = "Couldn't add the task. Please try again.";

const NO_STATUSES: Status[] = [];

/** The board statuses of a list: the owner's for a list shared with the user. */
function useBoardStatuses(listId: string | null, shared: boolean): Status[] {
  const own = useQuery({ ...queries.statuses(), enabled: !!listId && !shared }).data;
  const owner = useQuery(queries.listStatuses(shared ? listId : null)).data;
  return useMemo(
    () => (listId ? boardStatusesFor((shared ? owner : own) ?? NO_STATUSES, listId) : []),
    [listId, shared, own, owner],
  );
}

function Sheet({ onClose, focusKey }: { onClose: () => void; focusKey: number }) {
  const { pathname } = useLocation();
  const editor = useEditor();
  const create = useOptimisticCreateTask();
  const tree = useQuery(queries.lists()).data;
  const labels = useQuery(queries.labels()).data;
  const targets = useMemo(() => writableLists(tree), [tree]);
  const [chosen, setChosen] = useState<string | null>(null);
  const listId = chosen ?? initialSheetList(targets, listFromPath(pathname));
  const list = listId ? findList(tree, listId) : null;
  const board = useBoardStatuses(listId, !!list?.sharedBy);
  const [pickedStatus, setPickedStatus] = useState<{ list: string; id: string } | null>(null);
  const picked =
    pickedStatus?.list === listId ? board.find((s) => s.id === pickedStatus.id) : undefined;
  const statusId = board.length > 1 ? (picked ?? board[0]).id : null;

  const [text, setText] = useState("");
  const [busy, setBusy] = useState(false);
  const { images, setImages, dropping, onPaste, dropHandlers } = useStagedImages();
  const field = useRef<HTMLInputElement>(null);
  const trap = useFocusTrap<HTMLDivElement>({ onEscape: onClose, autoFocus: false });
  const parseContext = useMemo<QuickAddCtx>(
    () => ({ lists: quickAddLists(tree ?? []), labels: (labels ?? []).map((l) => l.name) }),
    [tree, labels],
  );
  const { parse, parseNow } = useQuickAddParse(text, parseContext);

  // On opening, and when it is asked for again while open.
  useEffect(() => {
    field.current?.focus({ preventScroll: true });
  }, [focusKey]);

  // Any change of the current path closes the sheet.
  const openedAt = useRef(pathname);
  useEffect(() => {
    if (pathname !== openedAt.current) onClose();
  }, [pathname, onClose]);

  const sources = (current: string): SheetSources | null =>
    listId
      ? {
          text: current,
          parse: parseNow(current),
          chosenListId: listId,
          statusId,
          filter: filterContext(filterFromPath(pathname), new Date()),
        }
      : null;

  const add = async (): Promise<void> => {
    const typed = text;
    const from = sources(typed);
    const body = from && sheetCreateBody(from);
    if (!from || !body) return;
    const staged = images;
    setText("");
    setImages([]);
    setBusy(true);
    try {
      await create(body, staged, from.filter.filter);
      toast.success(addedMessage(targets, body.listId));
    } catch (error) {
      setText((now) => (now ? now : typed));
      setImages((now) => (now.length > 0 ? now : staged));
      toastError(error, ADD_TASK_FAILED);
    } finally {
      setBusy(false);
    }
    field.current?.focus({ preventScroll: true });
  };

  const expand = (): void => {
    const from = sources(text);
    if (!from) return;
    const draft = sheetDraft(from, images);
    setText("");
    setImages([]);
    onClose();
    editor.openDraft(draft);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void add();
    }
  };

  return createPortal(
    <div className="tuvo-sheet-backdrop" onMouseDown={onClose}>
      <div
        ref={trap}
        className={cx("tuvo-sheet", dropping && "tuvo-sheet--drop")}
        role="dialog"
        aria-modal="true"
        aria-labelledby="tuvo-sheet-title"
        onMouseDown={(event) => event.stopPropagation()}
        {...dropHandlers}
      >
        <div className="tuvo-sheet__head">
          <h2 id="tuvo-sheet-title" className="tuvo-sheet__title">
            New task
          </h2>
          {(tree?.length ?? 0) > 0 && (
            <IconButton
              label="Open the full task form"
              icon={Maximize2}
              size="sm"
              onClick={expand}
              disabled={!listId}
            />
          )}
          <IconButton label="Close" icon={X} size="sm" onClick={onClose} />
        </div>
        {targets.length === 0 ? (
          <p className="tuvo-sheet__empty">Create a list first to add tasks.</p>
        ) : (
          <div className="tuvo-sheet__form">
            <QuickAddChips
              chips={parse.chips}
              inputRef={field}
              onRemove={(chip) => setText((now) => removeChipFromTitle(now, chip))}
            />
            <QuickAddHint matched={parse.matched} />
            <input
              ref={field}
              className="tuvo-sheet__input"
              value={text}
              placeholder={SHEET_PLACEHOLDER}
              aria-label="New task"
              onChange={(event) => setText(event.target.value)}
              onKeyDown={onKeyDown}
              onPaste={onPaste}
              enterKeyHint="done"
            />
            <div className="tuvo-sheet__row">
              <ChoiceMenu
                label="List"
                options={targets.map((t) => ({ value: t.id, label: indentedTargetName(t) }))}
                value={listId ?? ""}
                onChange={setChosen}
                className="tuvo-sheet__picker"
              />
              {board.length > 1 && listId && (
                <ChoiceMenu
                  label="Status"
                  options={board.map((s) => ({ value: s.id, label: s.name }))}
                  value={statusId ?? board[0].id}
                  onChange={(id) => setPickedStatus({ list: listId, id })}
                  className="tuvo-sheet__picker"
                />
              )}
              <span className="tuvo-sheet__spacer" />
              <ImageAttachButton files={images} onChange={setImages} />
              <Button
                size="sm"
                variant="primary"
                disabled={!text.trim() || busy}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => void add()}
              >
                Add
              </Button>
            </div>
            {images.length > 0 && (
              <ul className="tuvo-sheet__files" aria-label="Staged images">
                {images.map((file, index) => (
                  <li key={`${file.name}-${index}`}>{file.name || "Image"}</li>
                ))}
              </ul>
            )}
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}

/**
 * Always mounted by the frame: opens the sheet on "tuvo:new-task" (the "+" buttons raise it) and
 * keeps it until it closes.
 */
export function QuickAddSheetHost() {
  const [open, setOpen] = useState(false);
  const [asked, setAsked] = useState(0);
  useEffect(() => {
    const show = (): void => {
      setOpen(true);
      setAsked((n) => n + 1);
    };
    window.addEventListener(NEW_TASK_EVENT, show);
    return () => window.removeEventListener(NEW_TASK_EVENT, show);
  }, []);
  const close = useMemo(() => () => setOpen(false), []);
  return open ? <Sheet onClose={close} focusKey={asked} /> : null;
}
