import {
  useEffect,
  useId,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type RefObject,
} from "react";
import type { LucideIcon } from "lucide-react";
import { Check } from "lucide-react";
import "./Menu.css";
import { cx } from "./cx";
import { Icon } from "./Icon";
import { Kbd } from "./Kbd";
import { Popover } from "./Popover";
import type { Placement } from "./position";

export interface MenuAction {
  label: string;
  onSelect: () => void;
  icon?: LucideIcon;
  /** Shortcut hint shown at the right edge, e.g. "⌫". */
  shortcut?: string;
  danger?: boolean;
  disabled?: boolean;
  /** For choices: shows a tick and makes the item a checkbox item. */
  checked?: boolean;
}
export interface MenuSeparator {
  separator: true;
}
export interface MenuHeading {
  heading: string;
}
export type MenuEntry = MenuAction | MenuSeparator | MenuHeading;

/** Props to spread on the element that opens the menu. */
export interface MenuTriggerProps {
  ref: RefObject<HTMLButtonElement | null>;
  onClick: (event: MouseEvent<HTMLButtonElement>) => void;
  onKeyDown: (event: KeyboardEvent<HTMLButtonElement>) => void;
  "aria-haspopup": "menu";
  "aria-expanded": boolean;
  "aria-controls": string | undefined;
}

export interface MenuProps {
  /** Accessible name of the menu, e.g. "List actions". */
  label: string;
  items: readonly MenuEntry[];
  trigger: (props: MenuTriggerProps) => ReactNode;
  placement?: Placement;
}

const isAction = (entry: MenuEntry): entry is MenuAction => "onSelect" in entry;

/**
 * A button-opened menu of actions. Arrow keys, Home/End and the first letter move between items;
 * Enter or Space chooses; Escape (topmost layer first) and Tab close it.
 */
export function Menu({ label, items, trigger, placement = "bottom-start" }: MenuProps) {
  const [open, setOpen] = useState(false);
  const [startAt, setStartAt] = useState<"first" | "last">("first");
  const triggerRef = useRef<HTMLButtonElement | null>(null);
  const menuId = useId();

  const show = (from: "first" | "last"): void => {
    setStartAt(from);
    setOpen(true);
  };

  const triggerProps: MenuTriggerProps = {
    ref: triggerRef,
    onClick: () => (open ? setOpen(false) : show("first")),
    onKeyDown: (event) => {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        show(event.key === "ArrowDown" ? "first" : "last");
      }
    },
    "aria-haspopup": "menu",
    "aria-expanded": open,
    "aria-controls": open ? menuId : undefined,
  };

  return (
    <>
      {trigger(triggerProps)}
      <Popover
        open={open}
        onClose={() => setOpen(false)}
        anchorRef={triggerRef}
        placement={placement}
        role="menu"
        id={menuId}
        aria-label={label}
        className="ui-menu"
        autoFocus={false}
      >
        <MenuList items={items} startAt={startAt} onDone={() => setOpen(false)} />
      </Popover>
    </>
  );
}

interface MenuListProps {
  items: readonly MenuEntry[];
  startAt: "first" | "last";
  onDone: () => void;
}

function MenuList({ items, startAt, onDone }: MenuListProps) {
  const refs = useRef<Array<HTMLButtonElement | null>>([]);
  const enabled = items
    .map((entry, index) => (isAction(entry) && !entry.disabled ? index : -1))
    .filter((index) => index >= 0);

  const focusAt = (index: number | undefined): void => {
    if (index !== undefined) refs.current[index]?.focus();
  };

  // Focus the first (or last) usable item once the menu is in place.
  useEffect(() => {
    focusAt(startAt === "first" ? enabled[0] : enabled[enabled.length - 1]);
    // Once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const choose = (entry: MenuAction): void => {
    onDone();
    entry.onSelect();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>): void => {
    const current = refs.current.findIndex((el) => el === document.activeElement);
    const pos = enabled.indexOf(current);
    switch (event.key) {
      case "ArrowDown":
        event.preventDefault();
        focusAt(enabled[(pos + 1) % enabled.length]);
        break;
      case "ArrowUp":
        event.preventDefault();
        focusAt(enabled[(pos - 1 + enabled.length) % enabled.length]);
        break;
      case "Home":
        event.preventDefault();
        focusAt(enabled[0]);
        break;
      case "End":
        event.preventDefault();
        focusAt(enabled[enabled.length - 1]);
        break;
      case "Tab":
        event.preventDefault();
        onDone();
        break;
      default:
        if (event.key.length === 1 && /\S/.test(event.key)) {
          // First-letter jump, starting after the current item.
          const key = event.key.toLowerCase();
          const order = [...enabled.slice(pos + 1), ...enabled.slice(0, pos + 1)];
          const hit = order.find((i) => {
            const entry = items[i];
            return isAction(entry) && entry.label.toLowerCase().startsWith(key);
          });
          focusAt(hit);
        }
    }
  };

  return (
    <div className="ui-menu__list" onKeyDown={onKeyDown}>
      {items.map((entry, index) => {
        if ("separator" in entry) {
          return <div key={`sep-${index}`} role="separator" className="ui-menu__separator" />;
        }
        if (!isAction(entry)) {
          return (
            <div key={`head-${index}`} role="presentation" className="ui-menu__heading">
              {entry.heading}
            </div>
          );
        }
        const checkable = entry.checked !== undefined;
        return (
          <button
            key={`${entry.label}-${index}`}
            ref={(el) => {
              refs.current[index] = el;
            }}
            type="button"
            role={checkable ? "menuitemcheckbox" : "menuitem"}
            aria-checked={checkable ? entry.checked : undefined}
            aria-disabled={entry.disabled || undefined}
            tabIndex={-1}
            className={cx("ui-menu__item", entry.danger && "ui-menu__item--danger")}
            onClick={() => {
              if (!entry.disabled) choose(entry);
            }}
            onPointerMove={(event) => {
              if (!entry.disabled && document.activeElement !== event.currentTarget) {
                event.currentTarget.focus({ preventScroll: true });
              }
            }}
          >
            <span className="ui-menu__icon">
              {checkable
                ? entry.checked && <Icon icon={Check} size={16} />
                : entry.icon && <Icon icon={entry.icon} size={16} />}
            </span>
            <span className="ui-menu__label">{entry.label}</span>
            {entry.shortcut && <Kbd className="ui-menu__kbd">{entry.shortcut}</Kbd>}
          </button>
        );
      })}
    </div>
  );
}
