// `NoteEditor`: the task description editor. A text area with a Write/Preview switch, a "[["
// autocomplete that links to other tasks, and files pasted, dropped or chosen uploaded as the
// task's attachments (never written into the text). It never saves: it reports every change,
// and commits when the text area is left and before Preview.

import { Link2, Paperclip } from "lucide-react";
import { useEffect, useRef, useState, type ClipboardEvent, type DragEvent } from "react";
import { api, type LinkRef, type TaskRef } from "../../protocol";
import { toast } from "../../services/toasts";
import { Markdown } from "../markdown/Markdown";
import { chooseLink, linkQueryAt } from "./linkQuery";
import "./noteEditor.css";

export const DESCRIPTION_PLACEHOLDER =
  "Add notes… Markdown supported. Type [[ to link another task.";

export interface NoteEditorProps {
  taskId: string;
  value: string;
  /** The task's outgoing links: what wikilinks in the preview resolve against. */
  links: readonly LinkRef[];
  /** Every keystroke. */
  onChange: (text: string) => void;
  /** Leaving the text area, and before Preview. */
  onCommit: (text: string) => void;
  /** Uploads one file as an attachment of the task (the attachment helpers prepare it). */
  upload: (taskId: string, file: File) => Promise<unknown>;
  /** After each successful upload. */
  onImageAttached?: (result: unknown) => void;
  onOpenTask: (taskId: string) => void;
  /** Which files may be attached; images, PDF and ZIP by default. */
  isAllowed?: (file: File) => boolean;
  /** Tasks whose title matches `q`, without `excludeId`. */
  resolveTasks?: (q: string, excludeId: string) => Promise<TaskRef[]>;
  minHeight?: number;
}

export function defaultAllowed(file: File): boolean {
  return (
    file.type.startsWith("image/") ||
    file.type === "application/pdf" ||
    file.type === "application/zip" ||
    file.type === "application/x-zip-compressed" ||
    /\.(pdf|zip)$/i.test(file.name)
  );
}

export function NoteEditor({
  taskId,
  value,
  links,
  onChange,
  onCommit,
  upload,
  onImageAttached,
  onOpenTask,
  isAllowed = defaultAllowed,
  resolveTasks = (q, excludeId) => api.resolveTasks(q, excludeId),
  minHeight = 160,
}: NoteEditorProps) {
  const [mode, setMode] = useState<"write" | "preview">("write");
  const [menu, setMenu] = useState<TaskRef[]>([]);
  const [activeRow, setActiveRow] = useState(0);
  const [uploading, setUploading] = useState(0);
  const area = useRef<HTMLTextAreaElement>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const latest = useRef(0);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (closeTimer.current) clearTimeout(closeTimer.current);
      latest.current += 1;
    },
    [],
  );

  const evaluate = (text: string, caret: number) => {
    const query = linkQueryAt(text, caret);
    const ticket = ++latest.current;
    if (query === null) {
      setMenu([]);
      return;
    }
    resolveTasks(query === "" ? " " : query, taskId).then(
      (found) => {
        if (ticket !== latest.current) return;
        setMenu(found);
        setActiveRow(0);
      },
      () => ticket === latest.current && setMenu([]),
    );
  };

  const choose = (task: TaskRef) => {
    const el = area.current;
    if (!el) return;
    const next = chooseLink(el.value, el.selectionStart, task);
    onChange(next.text);
    latest.current += 1;
    setMenu([]);
    requestAnimationFrame(() => {
      el.focus();
      el.setSelectionRange(next.caret, next.caret);
    });
  };

  const attach = async (files: readonly File[]) => {
    const allowed = files.filter(isAllowed);
    for (const file of allowed) {
      setUploading((n) => n + 1);
      try {
        onImageAttached?.(await upload(taskId, file));
      } catch (error) {
        const message = error instanceof Error && error.message ? error.message : "upload failed";
        toast.error(`Could not upload ${file.name || "image"}: ${message}`);
      } finally {
        setUploading((n) => n - 1);
      }
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const files = [...event.clipboardData.files];
    if (files.length === 0) return;
    event.preventDefault();
    void attach(files);
  };
  const onDrop = (event: DragEvent<HTMLTextAreaElement>) => {
    const files = [...event.dataTransfer.files];
    if (files.length === 0) return;
    event.preventDefault();
    void attach(files);
  };

  const hint =
    uploading === 1
      ? "Uploading image…"
      : uploading > 1
        ? `Uploading images (${uploading})…`
        : null;

  return (
    <div className="de">
      <div className="de-bar">
        <div className="de-tabs" role="tablist" aria-label="Description">
          <button
            type="button"
            role="tab"
            aria-selected={mode === "write"}
            onClick={() => setMode("write")}
          >
            Write
          </button>
          <button
            type="button"
            role="tab"
            aria-selected={mode === "preview"}
            onClick={() => {
              onCommit(value);
              setMenu([]);
              setMode("preview");
            }}
          >
            Preview
          </button>
        </div>
        <span className="de-hint">
          {hint ?? (
            <>
              Type <code>[[</code> to link · paste an image
            </>
          )}
        </span>
        <button
          type="button"
          className="de-attach"
          aria-label="Attach a file"
          title="Attach a file (image, PDF, or ZIP)"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => fileInput.current?.click()}
        >
          <Paperclip size={14} aria-hidden />
        </button>
        <input
          ref={fileInput}
          type="file"
          hidden
          multiple
          accept="image/*,application/pdf,application/zip,.pdf,.zip"
          onChange={(event) => {
            void attach([...(event.target.files ?? [])]);
            event.target.value = "";
          }}
        />
      </div>
      {mode === "write" ? (
        <div className="de-write">
          <textarea
            ref={area}
            className="de-area"
            aria-label="Description"
            placeholder={DESCRIPTION_PLACEHOLDER}
            style={{ minHeight }}
            value={value}
            onChange={(event) => {
              onChange(event.target.value);
              evaluate(event.target.value, event.target.selectionStart);
            }}
            onKeyDown={(event) => {
              if (menu.length === 0) return;
              if (event.key === "ArrowDown" || event.key === "ArrowUp") {
                event.preventDefault();
                const step = event.key === "ArrowDown" ? 1 : -1;
                setActiveRow((i) => (i + step + menu.length) % menu.length);
              } else if (event.key === "Enter" || event.key === "Tab") {
                event.preventDefault();
                choose(menu[activeRow]);
              } else if (event.key === "Escape") {
                event.preventDefault();
                latest.current += 1;
                setMenu([]);
              }
            }}
            onBlur={() => {
              onCommit(value);
              closeTimer.current = setTimeout(() => setMenu([]), 120);
            }}
            onPaste={onPaste}
            onDragOver={(event) => {
              if (event.dataTransfer.types.includes("Files")) event.preventDefault();
            }}
            onDrop={onDrop}
          />
          {menu.length > 0 && (
            <ul className="de-menu" role="listbox" aria-label="Link a task">
              {menu.map((task, i) => (
                <li
                  key={task.id}
                  role="option"
                  aria-selected={i === activeRow}
                  onMouseDown={(event) => {
                    event.preventDefault();
                    choose(task);
                  }}
                >
                  <Link2 size={14} aria-hidden /> {task.title}
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : value.trim() === "" ? (
        <p className="de-empty">Nothing written yet.</p>
      ) : (
        <Markdown text={value} targets={links} onOpenTask={onOpenTask} className="de-preview" />
      )}
    </div>
  );
}
