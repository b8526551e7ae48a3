// The task editor's content for one task, top to bottom: title, list chips, description,
// attachments, notes and lists, subtasks, details, the next-action switch, what it waits on, time
// tracking, links, comments, the history, and the foot (delete, completion).

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Timer } from "lucide-react";
import { useCallback, useEffect } from "react";
import { qk, queries } from "../../data";
import {
  useFlushTaskEdits,
  useOptimisticTaskUpdate,
  useUploadAttachment,
} from "../../data/optimistic";
import { isOnline, type TaskNode } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { localInputValue } from "../../tasks";
import { Switch } from "../../ui";
import { AttachmentGallery } from "../../viewKit/attachments";
import { NoteEditor } from "../../viewKit/descriptionEditor/NoteEditor";
import { TaskTimeSection } from "../../viewKit/timeTracking";
import { ActivitySection } from "./ActivitySection";
import { BlockedBySection } from "./BlockedBySection";
import { CommentsSection } from "./CommentsSection";
import { DetailsSection } from "./DetailsSection";
import { DESCRIPTION_MIN_PX, characterCount, estimateText, labelsText } from "./editorModel";
import { EditorFoot } from "./EditorFoot";
import { LinksSection } from "./LinksSection";
import { ListsSection, MembershipChips } from "./ListsSection";
import { NotesSection } from "./NotesSection";
import { Section } from "./Section";
import { SubtasksSection } from "./SubtasksSection";
import { TitleField } from "./TitleField";
import { useTaskTexts } from "./useTaskTexts";

export interface EditorBodyProps {
  task: TaskNode;
  onClose: () => void;
  onDeleted: () => void;
  stamped: Set<string>;
}

const NO_LINKS: never[] = [];

export function EditorBody({ task, onDeleted, stamped }: EditorBodyProps) {
  const client = useQueryClient();
  const editor = useEditor();
  const userId = useQuery(queries.me()).data?.id ?? "";
  const save = useOptimisticTaskUpdate();
  const flush = useFlushTaskEdits();
  const upload = useUploadAttachment();
  const texts = useTaskTexts(task, userId, save, flush);
  const links = useQuery(queries.links(task.id)).data ?? NO_LINKS;
  const openTask = useCallback((id: string) => editor.open(id, { morph: false }), [editor]);

  // Opening an open task without a start time starts it now, once per task. Not while offline:
  // the stamp is no change of the person's own to wait in the outbox (and show as pending).
  useEffect(() => {
    if (task.completedAt || task.startAt || stamped.has(task.id) || !isOnline()) return;
    stamped.add(task.id);
    void save(task.id, { startAt: new Date().toISOString() });
  }, [task.id, task.completedAt, task.startAt, stamped, save]);

  // What was saved elsewhere (the start stamp, another device, the service's fresh read) shows in
  // every field not typed in since it was last saved; typed text is never replaced.
  const { follow } = texts;
  useEffect(() => follow("description", task.description), [follow, task.description]);
  useEffect(() => follow("labels", labelsText(task.contextTags)), [follow, task.contextTags]);
  useEffect(() => follow("estimate", estimateText(task.effort)), [follow, task.effort]);
  useEffect(() => follow("startAt", localInputValue(task.startAt)), [follow, task.startAt]);
  useEffect(() => follow("hideUntil", localInputValue(task.hideUntil)), [follow, task.hideUntil]);

  const onSplit = (title: string, description: string | null) => {
    const patch: Partial<TaskNode> = {};
    if (title) {
      texts.reseed("title", title);
      if (title !== task.title) patch.title = title;
    }
    if (description !== null) {
      texts.reseed("description", description);
      patch.description = description;
    }
    if (Object.keys(patch).length > 0) void save(task.id, patch);
  };

  return (
    <div className="te-body">
      <TitleField taskId={task.id} title={task.title} texts={texts} onSplit={onSplit} />
      <MembershipChips task={task} />
      <div className="te-description">
        <NoteEditor
          taskId={task.id}
          value={texts.texts.description}
          links={links}
          onChange={(text) => texts.change("description", text)}
          onCommit={() => texts.commit("description")}
          upload={upload}
          onImageAttached={() =>
            void client.invalidateQueries({ queryKey: qk.attachments(task.id) })
          }
          onOpenTask={openTask}
          minHeight={DESCRIPTION_MIN_PX}
        />
        <p className="te-count">{characterCount(texts.texts.description)}</p>
      </div>
      <div className="te-attachments">
        <AttachmentGallery taskId={task.id} description={texts.texts.description} />
      </div>
      <NotesSection taskId={task.id} />
      <ListsSection task={task} />
      <SubtasksSection task={task} onOpen={openTask} />
      <DetailsSection task={task} texts={texts} save={save} />
      <div className="te-next">
        <Switch
          label="Next action"
          checked={task.isNextAction}
          onChange={() => void save(task.id, { isNextAction: !task.isNextAction })}
        />
      </div>
      <BlockedBySection taskId={task.id} onOpen={openTask} />
      <Section title="Time tracking" icon={Timer}>
        <TaskTimeSection taskId={task.id} hideTitle />
      </Section>
      <LinksSection taskId={task.id} onOpen={openTask} />
      <CommentsSection taskId={task.id} />
      <ActivitySection taskId={task.id} />
      <EditorFoot task={task} onDeleted={onDeleted} abandon={texts.abandon} />
    </div>
  );
}
