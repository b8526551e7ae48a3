// The primitives on one page, in the current theme, accent and density; reached with
// "?primitives=1". Used to review the design and by the design journey's screenshots.

import { useRef, useState } from "react";
import {
  Bell,
  CalendarDays,
  ChevronDown,
  GanttChart,
  KanbanSquare,
  List,
  Copy,
  Flag,
  Inbox,
  Monitor,
  Moon,
  MoreHorizontal,
  Pencil,
  Plus,
  Search,
  Star,
  Sun,
  Tag,
  Trash2,
} from "lucide-react";
import {
  ACCENTS,
  ACCENT_TONES,
  setSetting,
  useSetting,
  type Density,
  type Theme,
} from "../../services/settings";
import { confirm, showText, toast, toastError } from "../../services";
import { Badge } from "../Badge";
import { Button } from "../Button";
import { Checkbox } from "../Checkbox";
import { Dialog } from "../Dialog";
import { Field, TextAreaField } from "../Field";
import { Icon } from "../Icon";
import { IconButton } from "../IconButton";
import { Kbd } from "../Kbd";
import { Menu, type MenuEntry } from "../Menu";
import { Popover } from "../Popover";
import { SegmentedControl } from "../SegmentedControl";
import { Spinner } from "../Spinner";
import { Switch } from "../Switch";
import { Tooltip } from "../Tooltip";
import { SampleTasks } from "./SampleTasks";
import "./showcase.css";

const THEME_OPTIONS = [
  { value: "system", label: "System", icon: Monitor },
  { value: "light", label: "Light", icon: Sun },
  { value: "dark", label: "Dark", icon: Moon },
] as const;

const DENSITY_OPTIONS = [
  { value: "comfortable", label: "Comfortable" },
  { value: "compact", label: "Compact" },
] as const;

const LIST_ACTIONS: MenuEntry[] = [
  { heading: "List" },
  { label: "Rename", icon: Pencil, shortcut: "F2", onSelect: () => toast.info("Rename") },
  { label: "Duplicate", icon: Copy, onSelect: () => toast.info("Duplicated") },
  { label: "Add to favourites", icon: Star, checked: true, onSelect: () => {} },
  { separator: true },
  {
    label: "Delete list",
    icon: Trash2,
    danger: true,
    shortcut: "⌫",
    onSelect: () => void confirm({ title: "Delete list?", danger: true }),
  },
];

function Section({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="showcase-card" aria-labelledby={`sc-${title}`}>
      <h2 id={`sc-${title}`} className="showcase-card__title">
        {title}
      </h2>
      {children}
    </section>
  );
}

function Row({ children, label }: { children: React.ReactNode; label?: string }) {
  return (
    <div className="showcase-row">
      {label && <span className="showcase-row__label">{label}</span>}
      <div className="showcase-row__items">{children}</div>
    </div>
  );
}

const VIEW_OPTIONS = [
  { value: "list", label: "List", icon: List },
  { value: "board", label: "Board", icon: KanbanSquare },
  { value: "timeline", label: "Timeline", icon: GanttChart },
] as const;

function ViewSwitcher() {
  const [view, setView] = useState<(typeof VIEW_OPTIONS)[number]["value"]>("list");
  return <SegmentedControl label="View" options={VIEW_OPTIONS} value={view} onChange={setView} />;
}

function AppearanceBar() {
  const theme = useSetting("theme");
  const oled = useSetting("oledDark");
  const density = useSetting("density");
  const accent = useSetting("accent");
  return (
    <div className="showcase-appearance" aria-label="Appearance">
      <SegmentedControl
        label="Theme"
        size="sm"
        options={THEME_OPTIONS}
        value={theme}
        onChange={(v: Theme) => setSetting("theme", v)}
      />
      <SegmentedControl
        label="Density"
        size="sm"
        options={DENSITY_OPTIONS}
        value={density}
        onChange={(v: Density) => setSetting("density", v)}
      />
      <Switch
        size="sm"
        label="True black"
        checked={oled}
        onChange={(v) => setSetting("oledDark", v)}
      />
      <div className="showcase-swatches" role="radiogroup" aria-label="Accent colour">
        {ACCENTS.map((name) => (
          <Tooltip key={name} content={ACCENT_TONES[name].label} describe={false}>
            <button
              type="button"
              role="radio"
              aria-checked={accent === name}
              aria-label={ACCENT_TONES[name].label}
              className="showcase-swatch"
              style={{ background: ACCENT_TONES[name].light }}
              onClick={() => setSetting("accent", name)}
            />
          </Tooltip>
        ))}
      </div>
    </div>
  );
}

function FeedbackDemo() {
  return (
    <>
      <Row label="Toasts">
        <Button size="sm" onClick={() => toast.success("List saved")}>
          Success
        </Button>
        <Button size="sm" onClick={() => toast.info("Synced 3 changes")}>
          Info
        </Button>
        <Button
          size="sm"
          onClick={() => toastError(new Error(""), "Couldn't save your change. Please try again.")}
        >
          Error
        </Button>
        <Button
          size="sm"
          onClick={() =>
            toast.undo('Deleted "Book flights"', () => toast.success("Restored"), {
              onExpire: () => {},
            })
          }
        >
          Undo
        </Button>
      </Row>
      <Row label="Dialogs">
        <Button
          size="sm"
          variant="danger"
          icon={Trash2}
          onClick={() =>
            void confirm({
              title: "Delete “Groceries”?",
              message: "The list and its 12 tasks will be deleted for everyone it is shared with.",
              danger: true,
            })
          }
        >
          Delete list…
        </Button>
        <Button
          size="sm"
          onClick={() =>
            void showText(
              "Copy this link",
              "Copying to the clipboard was refused.",
              "https://tuvo.app/s/8f3k2",
            )
          }
        >
          Show text…
        </Button>
      </Row>
      <Row label="Status">
        <Spinner label="Loading" />
        <Badge>Draft</Badge>
        <Badge tone="accent" icon={Star}>
          Next
        </Badge>
        <Badge tone="success">Done</Badge>
        <Badge tone="warning">Due today</Badge>
        <Badge tone="danger" icon={Flag}>
          Overdue
        </Badge>
      </Row>
    </>
  );
}

function OverlaysDemo() {
  const [dialogOpen, setDialogOpen] = useState(false);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const popoverAnchor = useRef<HTMLButtonElement>(null);
  return (
    <Row>
      <Menu
        label="List actions"
        items={LIST_ACTIONS}
        trigger={(props) => (
          <Button {...props} icon={MoreHorizontal}>
            List actions
          </Button>
        )}
      />
      <Button
        ref={popoverAnchor}
        icon={CalendarDays}
        aria-expanded={popoverOpen}
        onClick={() => setPopoverOpen((v) => !v)}
      >
        Schedule
      </Button>
      <Popover
        open={popoverOpen}
        onClose={() => setPopoverOpen(false)}
        anchorRef={popoverAnchor}
        aria-label="Schedule"
      >
        <div className="showcase-popover">
          {["Today", "Tomorrow", "Next week", "No date"].map((label) => (
            <Button key={label} variant="ghost" block onClick={() => setPopoverOpen(false)}>
              <span className="showcase-popover__item">{label}</span>
            </Button>
          ))}
        </div>
      </Popover>
      <Button variant="primary" onClick={() => setDialogOpen(true)}>
        Open dialog
      </Button>
      <Dialog
        open={dialogOpen}
        onClose={() => setDialogOpen(false)}
        title="New list"
        description="Lists hold tasks; share them from the list menu."
        footer={
          <>
            <Button onClick={() => setDialogOpen(false)}>Cancel</Button>
            <Button variant="primary" onClick={() => setDialogOpen(false)}>
              Create list
            </Button>
          </>
        }
      >
        <div className="showcase-stack">
          <Field label="Name" placeholder="e.g. Home renovation" data-autofocus="" />
          <Menu
            label="Folder"
            items={[
              { label: "No folder", checked: true, onSelect: () => {} },
              { label: "Work", checked: false, onSelect: () => {} },
              { label: "Personal", checked: false, onSelect: () => {} },
            ]}
            trigger={(props) => (
              <Button
                {...props}
                size="sm"
                icon={Inbox}
                iconEnd={ChevronDown}
                className="showcase-start"
              >
                No folder
              </Button>
            )}
          />
        </div>
      </Dialog>
    </Row>
  );
}

function TogglesDemo() {
  const sound = useSetting("soundEnabled");
  const [shortcuts, setShortcuts] = useState(true);
  const [checks, setChecks] = useState({ a: true, b: false });
  const some = checks.a !== checks.b;
  return (
    <div className="showcase-stack">
      <Switch
        label="Sound effects"
        description="A short sound when you complete, add or move tasks."
        checked={sound}
        onChange={(v) => setSetting("soundEnabled", v)}
      />
      <Switch
        label="Keyboard shortcuts"
        description="Press ? anywhere to see them."
        checked={shortcuts}
        onChange={setShortcuts}
      />
      <Switch label="Sync calendars" checked={false} onChange={() => {}} disabled />
      <Row>
        <Checkbox
          label="Select all"
          checked={checks.a && checks.b}
          indeterminate={some}
          onChange={(v) => setChecks({ a: v, b: v })}
        />
        <Checkbox label="Work" checked={checks.a} onChange={(a) => setChecks({ ...checks, a })} />
        <Checkbox
          label="Personal"
          checked={checks.b}
          onChange={(b) => setChecks({ ...checks, b })}
        />
      </Row>
    </div>
  );
}

const TOKEN_SWATCHES = [
  "canvas",
  "chrome",
  "surface",
  "surface-sunken",
  "border",
  "text",
  "text-muted",
  "danger",
  "success",
  "warning",
];

function Tokens() {
  return (
    <>
      <div className="showcase-tokens">
        <div className="showcase-token">
          <span className="showcase-token__chip" style={{ background: "var(--accent)" }} />
          <span>accent</span>
        </div>
        <div className="showcase-token">
          <span className="showcase-token__chip" style={{ background: "var(--accent-soft)" }} />
          <span>accent-soft</span>
        </div>
        {TOKEN_SWATCHES.map((name) => (
          <div key={name} className="showcase-token">
            <span className="showcase-token__chip" style={{ background: `var(--color-${name})` }} />
            <span>{name.replace("surface-", "")}</span>
          </div>
        ))}
      </div>
      <div className="showcase-type">
        <p style={{ fontSize: "var(--text-2xl)", fontWeight: 600 }}>Plan the day, calmly</p>
        <p style={{ fontSize: "var(--text-lg)", fontWeight: 600 }}>Section heading · 16</p>
        <p style={{ fontSize: "var(--text-md)" }}>Body text for task titles and notes · 14</p>
        <p style={{ fontSize: "var(--text-sm)" }} className="ui-muted">
          Interface text for controls, menus and the sidebar · 13
        </p>
        <p style={{ fontSize: "var(--text-xs)" }} className="ui-subtle">
          Captions, hints and metadata · 12
        </p>
      </div>
    </>
  );
}

export default function PrimitivesShowcase() {
  return (
    <div className="showcase">
      <header className="showcase-header">
        <div className="showcase-brand">
          <span className="showcase-mark" aria-hidden="true">
            {__PRODUCT_NAME__.slice(0, 1)}
          </span>
          <div>
            <h1 className="showcase-title">{__PRODUCT_NAME__} design system</h1>
            <p className="showcase-subtitle">Tokens and primitives in the current appearance</p>
          </div>
        </div>
        <AppearanceBar />
      </header>

      <div className="showcase-grid">
        <Section title="Buttons">
          <Row label="Variants">
            <Button variant="primary" icon={Plus}>
              Add task
            </Button>
            <Button>Cancel</Button>
            <Button variant="ghost" icon={Tag}>
              Labels
            </Button>
            <Button variant="danger">Delete</Button>
          </Row>
          <Row label="Sizes">
            <Button size="sm" variant="primary">
              Small
            </Button>
            <Button>Medium</Button>
            <Button size="lg">Large</Button>
          </Row>
          <Row label="States">
            <Button variant="primary" loading>
              Saving
            </Button>
            <Button disabled>Disabled</Button>
            <Button variant="ghost" iconEnd={CalendarDays}>
              Due date
            </Button>
          </Row>
          <Row label="Switch">
            <ViewSwitcher />
          </Row>
          <Row label="Icons">
            <IconButton label="Add task" icon={Plus} shortcut="N" />
            <IconButton label="Search" icon={Search} shortcut="⌘K" />
            <IconButton label="Notifications" icon={Bell} />
            <IconButton label="Flag" icon={Flag} pressed />
            <IconButton label="More" icon={MoreHorizontal} variant="secondary" />
            <IconButton label="Delete" icon={Trash2} variant="danger" size="sm" />
            <span className="showcase-kbd">
              <Kbd>⌘</Kbd>
              <Kbd>K</Kbd>
            </span>
          </Row>
        </Section>

        <Section title="Fields">
          <div className="showcase-stack">
            <Field label="List name" defaultValue="Home renovation" hint="Shown in the sidebar." />
            <Field label="Search" hideLabel icon={Search} placeholder="Search tasks and notes" />
            <Field label="Email" defaultValue="sam@" error="Enter a complete email address." />
            <TextAreaField label="Notes" rows={2} placeholder="Add details…" />
          </div>
        </Section>

        <Section title="Toggles">
          <TogglesDemo />
        </Section>

        <Section title="Menus, popovers and dialogs">
          <OverlaysDemo />
          <FeedbackDemo />
        </Section>

        <Section title="In context">
          <SampleTasks />
        </Section>

        <Section title="Colour and type">
          <Tokens />
        </Section>
      </div>
      <p className="showcase-footer">
        <Icon icon={Inbox} size={14} /> Everything here is built from client/ui tokens.
      </p>
    </div>
  );
}
