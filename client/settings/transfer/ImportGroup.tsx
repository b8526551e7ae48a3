// "Import & transfer": three task applications' exports and three note sources, each with how to
// export from it, an upload control and a "replace first" switch. The files are read here; the
// service converts them and answers the counts shown.

import { ArrowRightLeft, FolderOpen, Upload } from "lucide-react";
import { useState, type ReactNode } from "react";
import { api, type ImportTracking, type NoteSource } from "../../protocol";
import { Switch } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";
import { AppleNotesHelp } from "./AppleNotesHelp";
import { FilePickButton } from "./FilePickButton";
import {
  microsoftTodoResultText,
  notesResultText,
  readingText,
  tickTickResultText,
  todoistResultText,
} from "./importTexts";
import { noteFilesFrom } from "./noteFiles";
import { useImportRun, type ImportRun } from "./useImportRun";

interface SourceProps {
  title: string;
  description: string;
  help: ReactNode;
  switchLabel: string;
  run: ImportRun;
  wipe: boolean;
  onWipe: (wipe: boolean) => void;
  children: ReactNode;
}

function Source({
  title,
  description,
  help,
  switchLabel,
  run,
  wipe,
  onWipe,
  children,
}: SourceProps) {
  return (
    <section className="st-source" aria-label={title}>
      <h3 className="st-source__title">{title}</h3>
      <p className="st-text">{description}</p>
      <details className="st-help">
        <summary>How to export from {title}</summary>
        <div className="st-help__body">{help}</div>
      </details>
      <div className="st-actions">{children}</div>
      <Switch label={switchLabel} checked={wipe} onChange={onWipe} size="sm" />
      {run.progress && (
        <p className="st-progress" role="status">
          {run.progress}
        </p>
      )}
      {run.result && (
        <p className="st-result" role="status">
          {run.result}
        </p>
      )}
    </section>
  );
}

type TaskImporter = (data: unknown, wipe: boolean, tracking: ImportTracking) => Promise<string>;

function TaskSource({
  title,
  description,
  help,
  uploadLabel,
  importer,
}: {
  title: string;
  description: string;
  help: ReactNode;
  uploadLabel: string;
  importer: TaskImporter;
}) {
  const run = useImportRun();
  const [wipe, setWipe] = useState(false);
  const chosen = (files: File[]) => {
    const file = files[0];
    if (!file) return;
    void run.start(async ({ tracking }) => {
      const data: unknown = JSON.parse(await file.text());
      return importer(data, wipe, tracking);
    }, "invalid file");
  };
  return (
    <Source
      title={title}
      description={description}
      help={help}
      switchLabel="Replace my current workspace first"
      run={run}
      wipe={wipe}
      onWipe={setWipe}
    >
      <FilePickButton
        label={uploadLabel}
        icon={Upload}
        accept="application/json,.json"
        busy={run.busy}
        onFiles={chosen}
      />
    </Source>
  );
}

interface NoteControl {
  label: string;
  folder?: boolean;
  accept?: string;
  multiple?: boolean;
}

function NoteSourceSection({
  source,
  title,
  description,
  help,
  controls,
}: {
  source: NoteSource;
  title: string;
  description: string;
  help: ReactNode;
  controls: NoteControl[];
}) {
  const run = useImportRun();
  const [wipe, setWipe] = useState(false);
  const chosen = (files: File[]) => {
    if (files.length === 0) return;
    void run.start(async ({ tracking, report }) => {
      const list = await noteFilesFrom(files, (done, total) => report(readingText(done, total)));
      return notesResultText(await api.importNotes(source, list, wipe, tracking));
    }, "invalid files");
  };
  return (
    <Source
      title={title}
      description={description}
      help={help}
      switchLabel="Replace my current notes first"
      run={run}
      wipe={wipe}
      onWipe={setWipe}
    >
      {controls.map((control) => (
        <FilePickButton
          key={control.label}
          label={control.label}
          icon={control.folder ? FolderOpen : Upload}
          folder={control.folder}
          accept={control.accept}
          multiple={control.multiple}
          busy={run.busy}
          onFiles={chosen}
        />
      ))}
    </Source>
  );
}

export function ImportGroup() {
  return (
    <SettingsGroup
      id="import"
      title="Import & transfer"
      hint="Bring in tasks & notes from another app"
      icon={ArrowRightLeft}
    >
      <p className="st-text">
        Each importer adds what it brings to your workspace. Turn on “Replace … first” to start
        clean instead: what you have now is removed once the file has been read and checked.
      </p>
      <TaskSource
        title="TickTick"
        description="Lists, folders, board columns, checklists and completed tasks."
        uploadLabel="Upload TickTick export"
        importer={async (data, wipe, tracking) =>
          tickTickResultText(await api.importTickTick(data, wipe, tracking))
        }
        help={
          <ol>
            <li>Back up your TickTick account as JSON (its lists, folders, columns and tasks).</li>
            <li>Keep the file as it is and upload it here.</li>
          </ol>
        }
      />
      <TaskSource
        title="Todoist"
        description="Projects (nested ones too), sections, subtasks, labels and repeating dates."
        uploadLabel="Upload Todoist export"
        importer={async (data, wipe, tracking) =>
          todoistResultText(await api.importTodoist(data, wipe, tracking))
        }
        help={
          <ol>
            <li>
              Save your Todoist account backup in JSON, with its projects, sections and items.
            </li>
            <li>Upload that file here; archived projects come in archived.</li>
          </ol>
        }
      />
      <TaskSource
        title="Microsoft To Do"
        description="Lists, tasks with their steps, importance, due dates and repeats."
        uploadLabel="Upload Microsoft To Do export"
        importer={async (data, wipe, tracking) =>
          microsoftTodoResultText(await api.importMicrosoftTodo(data, wipe, tracking))
        }
        help={
          <ol>
            <li>
              Read your lists from Microsoft Graph (To Do lists, each with its tasks) and save the
              answer as one JSON file.
            </li>
            <li>Upload it here; your built-in Tasks list goes into your Inbox.</li>
          </ol>
        }
      />
      <NoteSourceSection
        source="obsidian"
        title="Obsidian"
        description="A whole vault: folders, front matter tags and [[links]] between notes."
        controls={[{ label: "Choose Obsidian vault", folder: true }]}
        help={
          <ol>
            <li>
              Pick your vault's folder. Every file in it is read; settings and pictures are skipped.
            </li>
            <li>Links between your notes keep working after the import.</li>
          </ol>
        }
      />
      <NoteSourceSection
        source="apple"
        title="Apple Notes"
        description="Notes from every Apple Notes folder, as Markdown."
        controls={[
          { label: "Choose Apple Notes folder", folder: true },
          { label: "Upload .zip", accept: ".zip,application/zip", multiple: true },
        ]}
        help={<AppleNotesHelp />}
      />
      <NoteSourceSection
        source="onenote"
        title="OneNote"
        description="Pages saved as HTML or text become Markdown notes."
        controls={[
          {
            label: "Choose OneNote files",
            accept: ".html,.htm,.txt,.md,.markdown,.text",
            multiple: true,
          },
        ]}
        help={
          <ol>
            <li>In OneNote, save or export the pages you want as web pages (HTML) or text.</li>
            <li>Choose those files here; each becomes a note named after its page.</li>
          </ol>
        }
      />
    </SettingsGroup>
  );
}
