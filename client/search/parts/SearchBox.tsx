// The search page's box: the combo box with its drop-down of suggestions (by kind, in the
// service's order) and the "Search" button. Typing or focusing opens the drop-down; its text
// follows the input 140 ms after the last keystroke; losing focus closes it 120 ms later, so a
// pick with the pointer (made on press) lands first.

import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { Search } from "lucide-react";
import {
  forwardRef,
  useEffect,
  useId,
  useImperativeHandle,
  useRef,
  useState,
  type KeyboardEvent,
} from "react";
import { queries } from "../../data";
import type { SearchSuggestion } from "../../protocol";
import { Button, Icon } from "../../ui";
import { nextIndex, previousIndex } from "../model/cursor";
import { SUGGESTION_HEADERS } from "../model/kinds";
import { useDebounced } from "../model/useDebounced";
import { SuggestionRowContent } from "./SuggestionRow";

/** How long the drop-down stays after the box loses focus. */
export const BLUR_CLOSE_MS = 120;

const NO_SUGGESTIONS: SearchSuggestion[] = [];

export interface SearchBoxHandle {
  /** Shows `text` in the box and closes the drop-down (a committed search). */
  settle(text: string): void;
}

export interface SearchBoxProps {
  /** The committed query; the box's text follows it whenever it changes. */
  query: string;
  onCommit(text: string): void;
  onChoose(suggestion: SearchSuggestion): void;
  /**
   * Up, Down and Enter while the drop-down is not showing (moving through the results); answers
   * whether the key was used.
   */
  onResultKey(key: "ArrowDown" | "ArrowUp" | "Enter"): boolean;
  /** The id of the result row under the cursor, announced as the box's active row. */
  activeResultId: string | null;
  /** The text was edited (a new query is being written: the results' cursor goes). */
  onEdit(): void;
}

export const SearchBox = forwardRef<SearchBoxHandle, SearchBoxProps>(function SearchBox(
  { query, onCommit, onChoose, onResultKey, activeResultId, onEdit },
  ref,
) {
  const [text, setText] = useState(query);
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState<number | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const blurTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const listId = useId();
  const optionId = (index: number) => `${listId}-${index}`;

  const autoFocusing = useRef(false);
  useEffect(() => setText(query), [query]);
  // The page puts the focus in the box; that alone does not cover the results with suggestions.
  useEffect(() => {
    autoFocusing.current = true;
    input.current?.focus();
    autoFocusing.current = false;
  }, []);
  useEffect(() => () => cancelBlur(), []);

  const suggestText = useDebounced(text);
  useEffect(() => setHighlight(null), [suggestText]);
  const { data } = useQuery({
    ...queries.searchSuggest<SearchSuggestion[]>(suggestText, open),
    placeholderData: keepPreviousData,
  });
  const suggestions = open && suggestText.trim() !== "" ? (data ?? NO_SUGGESTIONS) : NO_SUGGESTIONS;
  const visible = open && suggestions.length > 0;

  useImperativeHandle(ref, () => ({
    settle(next: string) {
      setText(next);
      setOpen(false);
    },
  }));

  function cancelBlur(): void {
    if (blurTimer.current !== null) clearTimeout(blurTimer.current);
    blurTimer.current = null;
  }

  function choose(suggestion: SearchSuggestion): void {
    cancelBlur();
    setOpen(false);
    onChoose(suggestion);
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>): void {
    if (event.nativeEvent.isComposing) return;
    const { key } = event;
    if (visible) {
      if (key === "ArrowDown" || key === "ArrowUp") {
        event.preventDefault();
        const move = key === "ArrowDown" ? nextIndex : previousIndex;
        setHighlight((current) => move(current, suggestions.length));
      } else if (key === "Enter") {
        event.preventDefault();
        const picked = highlight === null ? undefined : suggestions[highlight];
        if (picked) choose(picked);
        else onCommit(text);
      } else if (key === "Escape") {
        event.preventDefault();
        setOpen(false);
      }
      return;
    }
    if (key === "ArrowDown" || key === "ArrowUp" || key === "Enter") {
      if (onResultKey(key)) {
        event.preventDefault();
      } else if (key === "Enter") {
        event.preventDefault();
        onCommit(text);
      }
    }
  }

  const active =
    visible && highlight !== null ? optionId(highlight) : visible ? undefined : activeResultId;

  return (
    <form
      className="sr-box"
      role="search"
      onSubmit={(event) => {
        event.preventDefault();
        onCommit(text);
      }}
    >
      <div className="sr-box__field">
        <Icon icon={Search} size={18} className="sr-box__icon" />
        <input
          ref={input}
          className="sr-box__input"
          type="text"
          role="combobox"
          aria-label="Search"
          aria-autocomplete="list"
          aria-expanded={visible}
          aria-controls={listId}
          aria-activedescendant={active ?? undefined}
          placeholder="Search tasks, notes, #labels, lists, filters…"
          autoComplete="off"
          spellCheck={false}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
            onEdit();
          }}
          onFocus={() => {
            cancelBlur();
            if (!autoFocusing.current) setOpen(true);
          }}
          onBlur={() => {
            cancelBlur();
            blurTimer.current = setTimeout(() => setOpen(false), BLUR_CLOSE_MS);
          }}
          onKeyDown={onKeyDown}
        />
        <Button type="submit" variant="primary">
          Search
        </Button>
      </div>
      <div
        id={listId}
        role="listbox"
        aria-label="Suggestions"
        className="sr-suggestions"
        hidden={!visible}
      >
        {suggestions.map((suggestion, index) => (
          <div key={`${suggestion.kind}:${suggestion.id}`} role="presentation">
            {(index === 0 || suggestions[index - 1].kind !== suggestion.kind) && (
              <div className="sr-group-header" role="presentation">
                {SUGGESTION_HEADERS[suggestion.kind]}
              </div>
            )}
            <div
              id={optionId(index)}
              role="option"
              aria-selected={highlight === index}
              className="sr-row"
              data-active={highlight === index ? "" : undefined}
              onPointerDown={(event) => {
                event.preventDefault();
                choose(suggestion);
              }}
              onPointerEnter={() => setHighlight(index)}
            >
              <SuggestionRowContent suggestion={suggestion} />
            </div>
          </div>
        ))}
      </div>
    </form>
  );
});
