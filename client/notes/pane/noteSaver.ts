// Saving one open note, apart from React so that a save started as the pane closes still ends
// well. Every edit replaces the pending draft and restarts a 600 ms timer; the timer (or closing)
// sends the whole draft with the version it was based on (the sync point).
//
// Two devices: when the service answers that the note changed since that version (409, with the
// current note), or when a newer version arrives while the person has unsaved edits, the draft is
// merged three ways (sync point, draft, newer version): changes to different lines all stay; where
// the same lines changed, the person's text stays and the other version is filed as a conflict
// copy beside the note. The merged draft is shown in the editor and saved on top of the newer
// version. A newer version that arrives while nothing is unsaved is simply taken.

import { ApiError, type Note } from "../../protocol";
import { NOTE_CONFLICT } from "../../protocol/endpoints/notes";
import { mergeNote, sameFields, type NoteFields } from "../model/merge3";

export const AUTOSAVE_MS = 600;

export type SaveState = "idle" | "saving" | "saved";

export interface NoteSaverPorts {
  /** PATCH the note; rejects with the service's error. */
  save(noteId: string, body: NoteFields & { baseVersion: number }): Promise<Note>;
  /** Files the other side of a conflict as a new note; answers its title. */
  fileConflictCopy(from: Note): Promise<string>;
  /** The service took a save (or a newer version was adopted): the note as it is now. */
  stored(note: Note): void;
  /** The draft changed from outside (merge or adoption): show it. */
  replaced(fields: NoteFields): void;
  /** A conflict copy was filed under this title. */
  conflict(copyTitle: string): void;
  /** The indicator. */
  state(state: SaveState, updatedAt: string | null): void;
  setTimer(run: () => void, ms: number): () => void;
}

export function fieldsOf(
  note: Pick<Note, "title" | "folder" | "content" | "contextTags">,
): NoteFields {
  return {
    title: note.title,
    folder: note.folder,
    content: note.content,
    contextTags: [...note.contextTags],
  };
}

export class NoteSaver {
  private sync: Note;
  private draft: NoteFields;
  private pending = false;
  private inFlight: Promise<void> | null = null;
  private cancelTimer: (() => void) | null = null;

  constructor(
    note: Note,
    private readonly ports: NoteSaverPorts,
  ) {
    this.sync = note;
    this.draft = fieldsOf(note);
  }

  get current(): NoteFields {
    return this.draft;
  }

  get hasUnsavedEdits(): boolean {
    return this.pending || !sameFields(this.draft, fieldsOf(this.sync));
  }

  /** The person changed something. */
  edit(change: Partial<NoteFields>): void {
    this.draft = { ...this.draft, ...change };
    this.pending = true;
    this.ports.state("saving", null);
    this.cancelTimer?.();
    this.cancelTimer = this.ports.setTimer(() => void this.flush(), AUTOSAVE_MS);
  }

  /** Sends what is pending now (the timer, or the pane closing). */
  async flush(): Promise<void> {
    this.cancelTimer?.();
    this.cancelTimer = null;
    if (this.inFlight) await this.inFlight;
    while (this.pending && !this.inFlight) {
      this.pending = false;
      const run = this.send(this.draft);
      this.inFlight = run.then(() => undefined);
      const again = await run;
      this.inFlight = null;
      if (!again) break;
    }
  }

  /** The pane closes: whatever is pending is still sent, and a conflict still merged. */
  close(): Promise<void> {
    return this.flush();
  }

  /** A version of the note read from the service (a refetch after a change elsewhere). */
  arrive(note: Note): void {
    if (note.version <= this.sync.version || this.inFlight) return;
    if (!this.hasUnsavedEdits) {
      this.sync = note;
      this.draft = fieldsOf(note);
      this.ports.replaced(this.draft);
      this.ports.stored(note);
      this.ports.state("saved", note.updatedAt);
      return;
    }
    void this.takeNewer(note).then((again) => (again ? this.flush() : undefined));
  }

  /** Sends one draft; answers whether the merged draft must be sent again at once. */
  private async send(sent: NoteFields): Promise<boolean> {
    try {
      const note = await this.ports.save(this.sync.id, { ...sent, baseVersion: this.sync.version });
      this.sync = note;
      this.ports.stored(note);
      if (!this.pending) this.ports.state("saved", note.updatedAt);
      return false;
    } catch (error) {
      // What was sent is not saved: it is part of the pending draft again.
      this.pending = true;
      const current = conflictNote(error);
      // Offline or refused: the draft stays, and the next edit sends it again.
      return current ? this.takeNewer(current) : false;
    }
  }

  /** Merges the draft onto a newer version of the note; answers whether it must be saved. */
  private async takeNewer(newer: Note): Promise<boolean> {
    const { fields, conflict } = mergeNote(fieldsOf(this.sync), this.draft, fieldsOf(newer));
    this.sync = newer;
    this.ports.stored(newer);
    if (!sameFields(fields, this.draft)) {
      this.draft = fields;
      this.ports.replaced(fields);
    }
    if (conflict) {
      try {
        this.ports.conflict(await this.ports.fileConflictCopy(newer));
      } catch {
        // Without a connection the copy cannot be filed; the other version stays on the service
        // until this save lands, and the next conflict files it.
      }
    }
    this.pending = !sameFields(this.draft, fieldsOf(this.sync));
    if (!this.pending) this.ports.state("saved", this.sync.updatedAt);
    return this.pending;
  }
}

function conflictNote(error: unknown): Note | null {
  if (!(error instanceof ApiError) || error.status !== 409 || error.code !== NOTE_CONFLICT) {
    return null;
  }
  const details = error.details as { note?: Note } | undefined;
  return details?.note ?? null;
}
