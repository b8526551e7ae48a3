// The notes page ("/notes"): the vault sidebar beside the open note. Folders are the notes'
// paths; every folder operation acts on the notes at or under a path. Moves, archive, restore and
// delete of one note go through the outbox when offline; the rest is sent directly.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Download, Plus } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { useSearchParams } from "react-router";
import {
  api,
  type Label,
  type LinkRef,
  type Note,
  type NoteSummary,
  type Workspace,
} from "../protocol";
import { queries, qk } from "../data";
import { useNoteWrites } from "../data/optimistic";
import { setOpenNote } from "../services/openNote";
import { useSetting } from "../services/settings";
import { Button, Spinner } from "../ui";
import { folderDropTarget, folderPaths, personalWorkspace, visibleNotes } from "./model/vault";
import { NotePane } from "./pane/NotePane";
import { saveFile } from "../services/downloads/saveFile";
import { VaultSidebar } from "./vault/VaultSidebar";
import "./notes.css";

const NO_NOTES: NoteSummary[] = [];

export default function NotesPage() {
  const client = useQueryClient();
  const writes = useNoteWrites();
  // The vault shows what the cache has at once and reads it again whenever the page opens.
  const activeQuery = useQuery({ ...queries.notes<NoteSummary[]>(), refetchOnMount: "always" });
  const archivedQuery = useQuery({
    ...queries.notes<NoteSummary[]>({ archived: true }),
    refetchOnMount: "always",
  });
  const workspaceData = useQuery(queries.workspaces()).data;
  const workspaces = useMemo(() => workspaceData ?? [], [workspaceData]);
  const labels = useQuery(queries.labels()).data as Label[] | null | undefined;
  const hiddenWorkspaceIds = useSetting("hiddenWorkspaceIds");
  const activeWorkspaceId = useSetting("activeWorkspaceId");
  const active = activeQuery.data ?? undefined;
  const archived = archivedQuery.data ?? NO_NOTES;
  const personal = personalWorkspace(workspaces);

  const [openId, setOpenId] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const [emptyOnly, setEmptyOnly] = useState(false);
  const [label, setLabel] = useState<string | null>(null);
  const [params, setParams] = useSearchParams();
  const linked = params.get("note");

  const visible = useMemo(
    () =>
      visibleNotes(active ?? NO_NOTES, {
        hiddenWorkspaceIds,
        personalWorkspaceId: personal?.id ?? null,
        emptyOnly,
        label,
        search,
      }),
    [active, hiddenWorkspaceIds, personal, emptyOnly, label, search],
  );
  const allFolders = useMemo(
    () => folderPaths([...(active ?? []), ...archived]),
    [active, archived],
  );

  // "/notes?note={id}" opens an active note once the list is there (read afresh, so a note
  // made elsewhere a moment ago is in it); the parameter then goes.
  const listFetching = activeQuery.isFetching;
  useEffect(() => {
    if (!active || linked === null || listFetching) return;
    if (active.some((n) => n.id === linked)) setOpenId(linked);
    setParams(
      (prev) => {
        const next = new URLSearchParams(prev);
        next.delete("note");
        return next;
      },
      { replace: true },
    );
  }, [active, linked, listFetching, setParams]);

  // The selection rule: an open note that no longer exists gives way to the first active note.
  useEffect(() => {
    if (!active || linked !== null) return;
    const exists = (id: string | null) =>
      id !== null && (active.some((n) => n.id === id) || archived.some((n) => n.id === id));
    if (!exists(openId)) setOpenId(active[0]?.id ?? null);
  }, [active, archived, openId, linked]);

  const noteQuery = useQuery({
    ...queries.note<Note>(openId ?? ""),
    enabled: openId !== null,
    // An opened note is read afresh (another device may have changed it): the cached copy
    // shows until the answer comes.
    staleTime: 0,
  });
  const note = openId !== null && noteQuery.data?.id === openId ? noteQuery.data : null;

  useEffect(() => {
    const summary = [...(active ?? []), ...archived].find((n) => n.id === openId);
    setOpenNote(
      openId === null ? null : { id: openId, title: (note?.title ?? summary?.title) || "Untitled" },
    );
  }, [openId, note?.title, active, archived]);
  useEffect(() => () => setOpenNote(null), []);

  const targets = useMemo<LinkRef[]>(
    () =>
      [...(active ?? []), ...archived]
        .filter((n) => n.id !== openId)
        .map((n) => ({ id: n.id, title: n.title, listId: null, completed: false })),
    [active, archived, openId],
  );

  const refetchLists = useCallback(
    () => client.invalidateQueries({ queryKey: ["notes"] }).catch(() => {}),
    [client],
  );

  const createNote = useCallback(
    async (folder?: string) => {
      const workspaceId =
        workspaces.find((w) => w.id === activeWorkspaceId)?.id ?? personal?.id ?? workspaces[0]?.id;
      try {
        const created = await api.createNote({
          title: "",
          content: "",
          folder,
          workspaceId: workspaceId === personal?.id ? undefined : workspaceId,
        });
        client.setQueryData(qk.note(created.id), created);
        await refetchLists();
        setOpenId(created.id);
      } catch {
        // Not reported here: the list stays as it is.
      }
    },
    [client, workspaces, activeWorkspaceId, personal, refetchLists],
  );

  const folderOp = (run: () => Promise<unknown>) => {
    void run()
      .catch(() => {})
      .then(refetchLists);
  };

  const exportAll = async () => {
    try {
      saveFile(await api.exportAllNotes());
    } catch {
      // The request layer's error is shown by nobody here; the button can be pressed again.
    }
  };

  return (
    <div className="notes-page">
      <VaultSidebar
        active={active}
        visible={visible}
        archived={archived}
        allFolders={allFolders}
        openId={openId}
        search={search}
        onSearch={setSearch}
        emptyOnly={emptyOnly}
        onEmptyOnly={setEmptyOnly}
        label={label}
        onLabel={setLabel}
        onOpen={setOpenId}
        onNewNote={(folder) => void createNote(folder)}
        onMoveNote={(id, folder) => void writes.moveNoteToFolder(id, folder)}
        onMoveFolder={(from, to) => void writes.moveNoteFolder(from, to)}
        folderActions={{
          rename: (from, to) => folderOp(() => api.renameNoteFolder(from, to)),
          move: (from, dest) => {
            const to = folderDropTarget(from, dest);
            if (to !== null) folderOp(() => api.renameNoteFolder(from, to));
          },
          archive: (path) => folderOp(() => api.archiveNoteFolder(path, true)),
          remove: (path) => folderOp(() => api.deleteNoteFolder(path, true)),
        }}
        onRestoreNote={(id) => {
          const restored = client.getQueryData<Note>(qk.note(id));
          void writes.setNoteArchived(restored ?? ({ id } as Note), false);
        }}
        onRestoreFolder={(path) => folderOp(() => api.archiveNoteFolder(path, false))}
        onDeleteArchivedFolder={(path) => folderOp(() => api.deleteNoteFolder(path, true, true))}
      />
      <main className="notes-main">
        {active !== undefined && active.length > 0 && (
          <div className="notes-export">
            <Button size="sm" variant="ghost" icon={Download} onClick={() => void exportAll()}>
              Export all notes (.zip)
            </Button>
          </div>
        )}
        {openId === null ? (
          <div className="notes-nothing">
            <strong>Nothing open</strong>
            <span>Select a note from the list, or create a new one to start writing.</span>
            <Button size="sm" variant="primary" icon={Plus} onClick={() => void createNote()}>
              New note
            </Button>
          </div>
        ) : note === null ? (
          <div className="notes-loading">
            <Spinner label="Loading note" />
          </div>
        ) : (
          <NotePane
            key={note.id}
            note={note}
            targets={targets}
            folders={allFolders}
            labelNames={(labels ?? []).map((l) => l.name)}
            workspaces={workspaces as Workspace[]}
            personalWorkspaceId={personal?.id ?? null}
            onOpenNote={setOpenId}
            onMoveWorkspace={(n, workspaceId) => {
              void api
                .moveNoteToWorkspace(n.id, workspaceId)
                .then((moved) => client.setQueryData(qk.note(moved.id), moved))
                .catch(() => {})
                .then(refetchLists);
            }}
            onDownload={(n) => {
              void api
                .exportNote(n.id)
                .then(saveFile)
                .catch(() => {});
            }}
            onArchive={(n, isArchived) => {
              void writes.setNoteArchived(n, isArchived).then((outcome) => {
                if (outcome.ending === "sent") client.setQueryData(qk.note(n.id), outcome.result);
                if (outcome.ending === "queued") {
                  client.setQueryData(qk.note(n.id), { ...n, isArchived });
                }
                if (isArchived && outcome.ending !== "restored") setOpenId(null);
              });
            }}
            onDelete={(n) => {
              setOpenId(null);
              void writes.deleteNote(n.id);
            }}
          />
        )}
      </main>
    </div>
  );
}
