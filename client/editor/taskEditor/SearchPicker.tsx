// A search field with its results below: the search runs 150 ms after the last keystroke (only
// the latest answer counts; failures show nothing), arrow keys move through the results, Enter or
// a press picks one (the press lands before the field loses focus). Leaving the field ends it
// after 150 ms, so a press on a result still registers.

import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { cx } from "../../ui";

export const SEARCH_DELAY_MS = 150;

export interface SearchPickerProps<T> {
  placeholder: string;
  label: string;
  search: (text: string) => Promise<T[]>;
  /** Whether an empty field searches too (recent suggestions). */
  searchEmpty?: boolean;
  itemKey: (item: T) => string;
  itemText: (item: T) => string;
  onPick: (item: T) => void;
  /** The field was left. */
  onLeave?: () => void;
  autoFocus?: boolean;
  disabled?: boolean;
}

export function SearchPicker<T>({
  placeholder,
  label,
  search,
  searchEmpty = false,
  itemKey,
  itemText,
  onPick,
  onLeave,
  autoFocus = false,
  disabled = false,
}: SearchPickerProps<T>) {
  const [text, setText] = useState("");
  const [results, setResults] = useState<T[]>([]);
  const [active, setActive] = useState(0);
  const ticket = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const leaveTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const listId = useId();
  const latestSearch = useRef(search);
  latestSearch.current = search;

  useEffect(
    () => () => {
      clearTimeout(timer.current);
      clearTimeout(leaveTimer.current);
      ticket.current += 1;
    },
    [],
  );

  const run = (value: string) => {
    clearTimeout(timer.current);
    const mine = ++ticket.current;
    if (!value.trim() && !searchEmpty) {
      setResults([]);
      return;
    }
    timer.current = setTimeout(() => {
      latestSearch.current(value.trim()).then(
        (found) => {
          if (mine !== ticket.current) return;
          setResults(found);
          setActive(0);
        },
        () => mine === ticket.current && setResults([]),
      );
    }, SEARCH_DELAY_MS);
  };

  useEffect(() => {
    if (autoFocus && searchEmpty) run("");
    // Only when the picker appears.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const pick = (item: T) => {
    ticket.current += 1;
    setText("");
    setResults([]);
    onPick(item);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (results.length === 0) return;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : -1;
      setActive((at) => (at + step + results.length) % results.length);
    } else if (event.key === "Enter") {
      event.preventDefault();
      pick(results[active]);
    }
  };

  const open = results.length > 0;
  return (
    <div className="te-picker">
      <input
        className="te-control"
        value={text}
        placeholder={placeholder}
        aria-label={label}
        role="combobox"
        aria-expanded={open}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={open ? `${listId}-${active}` : undefined}
        autoFocus={autoFocus}
        disabled={disabled}
        onChange={(e) => {
          setText(e.target.value);
          run(e.target.value);
        }}
        onKeyDown={onKeyDown}
        onFocus={() => clearTimeout(leaveTimer.current)}
        onBlur={() => {
          leaveTimer.current = setTimeout(() => {
            setResults([]);
            onLeave?.();
          }, SEARCH_DELAY_MS);
        }}
      />
      {open && (
        <ul id={listId} className="te-picker__results" role="listbox" aria-label={label}>
          {results.map((item, i) => (
            <li
              key={itemKey(item)}
              id={`${listId}-${i}`}
              role="option"
              aria-selected={i === active}
              className={cx("te-picker__result", i === active && "te-picker__result--active")}
              onMouseDown={(event) => {
                event.preventDefault();
                pick(item);
              }}
            >
              {itemText(item)}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
