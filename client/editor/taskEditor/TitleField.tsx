// The title: a text box that wraps and grows with its text up to 120 px, then scrolls. Enter
// ends editing; leaving saves it (unless blank). A paste with line breaks makes its first line
// the title and puts the rest before the description, both saved at once. A title changed
// elsewhere (an inline rename, another device) replaces the text unless the field has focus.

import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from "react";
import { editorTitleMarker } from "../../services/editorController";
import { MORPH_ATTR } from "../../services";
import { TITLE_MAX_PX, splitTitleText } from "./editorModel";
import type { TaskTexts } from "./useTaskTexts";

export interface TitleFieldProps {
  taskId: string;
  title: string;
  texts: TaskTexts;
  /** Saves a title and description made from a paste. */
  onSplit: (title: string, description: string | null) => void;
}

export function TitleField({ taskId, title, texts, onSplit }: TitleFieldProps) {
  const field = useRef<HTMLTextAreaElement>(null);
  const value = texts.texts.title;

  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight, TITLE_MAX_PX)}px`;
  }, [value]);

  const { reseed } = texts;
  useEffect(() => {
    if (document.activeElement !== field.current) reseed("title", title);
  }, [title, reseed]);

  const onChange = (text: string) => {
    if (!/[\r\n]/.test(text)) {
      texts.change("title", text);
      return;
    }
    const split = splitTitleText(text, texts.texts.description);
    onSplit(split.title, split.description);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    event.currentTarget.blur();
  };

  return (
    <textarea
      ref={field}
      className="te-title"
      rows={1}
      value={value}
      aria-label="Title"
      placeholder="Task title"
      {...{ [MORPH_ATTR]: editorTitleMarker(taskId) }}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={() => texts.commit("title")}
    />
  );
}
