// The task's discussion (always shown): threads of comments one reply deep, each with its
// author's picture or initials, name, badges and age; a box for a new comment and one per reply
// (Command or Control with Enter sends). Posting and deleting show at once; a failed post puts
// the text back (a reply's box opens again).

import { useQuery } from "@tanstack/react-query";
import { Sparkles } from "lucide-react";
import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { queries } from "../../data";
import { useTaskDetailWrites } from "../../data/taskDetails";
import { resourceUrl, type CommentAuthor, type TaskComment } from "../../protocol";
import { Badge, Button, Icon } from "../../ui";
import { ageText, authorName, commentThreads, initials } from "./commentModel";

export const NO_COMMENTS = "No comments yet \u2014 start the conversation below.";
export const COMMENT_PLACEHOLDER = "Write a comment\u2026  (\u2318/Ctrl+Enter to send)";
const NO_THREAD: TaskComment[] = [];
const TICK_MS = 30_000;

/** The current time, redrawn twice a minute for the ages. */
function useNow(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), TICK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

const sendsOnKey = (event: KeyboardEvent, send: () => void) => {
  if (event.key === "Enter" && (event.metaKey || event.ctrlKey)) {
    event.preventDefault();
    send();
  }
};

function Avatar({ comment }: { comment: TaskComment }) {
  if (comment.authorKind === "tuvo") {
    return (
      <span className="te-avatar te-avatar--assistant" aria-hidden="true">
        <Icon icon={Sparkles} size={14} />
      </span>
    );
  }
  if (comment.author.avatarUrl) {
    return <img className="te-avatar" src={resourceUrl(comment.author.avatarUrl)} alt="" />;
  }
  return (
    <span className="te-avatar" aria-hidden="true">
      {initials(authorName(comment))}
    </span>
  );
}

interface CommentViewProps {
  comment: TaskComment;
  me: CommentAuthor | null;
  now: Date;
  onReply?: () => void;
  onDelete: () => void;
}

function CommentView({ comment, me, now, onReply, onDelete }: CommentViewProps) {
  const mine = me !== null && comment.author.id === me.id;
  return (
    <article className="te-comment" aria-label={`Comment by ${authorName(comment)}`}>
      <Avatar comment={comment} />
      <div className="te-comment__main">
        <header className="te-comment__head">
          <span className="te-comment__author">{authorName(comment)}</span>
          {comment.authorKind === "tuvo" && <Badge tone="accent">AI</Badge>}
          {mine && comment.authorKind !== "tuvo" && <Badge>You</Badge>}
          <time className="te-comment__age" dateTime={comment.createdAt}>
            {ageText(comment.createdAt, now)}
          </time>
        </header>
        <p className="te-comment__body">{comment.body}</p>
        <div className="te-comment__actions">
          {onReply && (
            <button type="button" className="te-link-button" onClick={onReply}>
              Reply
            </button>
          )}
          {mine && (
            <button type="button" className="te-link-button" onClick={onDelete}>
              Delete
            </button>
          )}
        </div>
      </div>
    </article>
  );
}

function Composer({
  placeholder,
  text,
  onText,
  onSend,
  sendLabel,
  onCancel,
  autoFocus,
}: {
  placeholder: string;
  text: string;
  onText: (text: string) => void;
  onSend: () => void;
  sendLabel: string;
  onCancel?: () => void;
  autoFocus?: boolean;
}) {
  return (
    <div className="te-composer">
      <textarea
        className="te-control te-composer__text"
        rows={2}
        value={text}
        placeholder={placeholder}
        aria-label={placeholder}
        autoFocus={autoFocus}
        onChange={(e) => onText(e.target.value)}
        onKeyDown={(e) => sendsOnKey(e, onSend)}
      />
      <div className="te-composer__buttons">
        {onCancel && (
          <Button size="sm" variant="ghost" onClick={onCancel}>
            Cancel
          </Button>
        )}
        <Button size="sm" disabled={!text.trim()} onClick={onSend}>
          {sendLabel}
        </Button>
      </div>
    </div>
  );
}

export function CommentsSection({ taskId }: { taskId: string }) {
  const headingId = useId();
  // Opening the task always asks again: comments from other devices show on the next look.
  const thread = useQuery({ ...queries.taskComments(taskId), staleTime: 0 }).data ?? NO_THREAD;
  const user = useQuery(queries.me()).data;
  const writes = useTaskDetailWrites();
  const now = useNow();
  const [text, setText] = useState("");
  const [replyTo, setReplyTo] = useState<string | null>(null);
  const [reply, setReply] = useState("");
  const me: CommentAuthor | null = user
    ? { id: user.id, displayName: user.displayName, email: user.email, avatarUrl: user.avatarUrl }
    : null;

  const send = async (body: string, parentId?: string) => {
    if (!me || !body.trim()) return;
    if (parentId) {
      setReply("");
      setReplyTo(null);
    } else {
      setText("");
    }
    const posted = await writes.postComment(taskId, { body, parentId, author: me });
    if (posted) return;
    if (parentId) {
      setReplyTo(parentId);
      setReply(body);
    } else {
      setText(body);
    }
  };

  const threads = commentThreads(thread);
  return (
    <section className="te-comments" aria-labelledby={headingId}>
      <h3 id={headingId} className="te-comments__title">
        {`Comments \u00b7 ${thread.length}`}
      </h3>
      {threads.length === 0 && <p className="te-empty">{NO_COMMENTS}</p>}
      {threads.map(({ comment, replies }) => (
        <div key={comment.id} className="te-thread">
          <CommentView
            comment={comment}
            me={me}
            now={now}
            onReply={() => {
              setReplyTo(replyTo === comment.id ? null : comment.id);
              setReply("");
            }}
            onDelete={() => void writes.deleteComment(taskId, comment.id)}
          />
          <div className="te-replies">
            {replies.map((r) => (
              <CommentView
                key={r.id}
                comment={r}
                me={me}
                now={now}
                onDelete={() => void writes.deleteComment(taskId, r.id)}
              />
            ))}
            {replyTo === comment.id && (
              <Composer
                placeholder={`Reply to ${authorName(comment)}\u2026`}
                text={reply}
                onText={setReply}
                onSend={() => void send(reply, comment.id)}
                sendLabel="Reply"
                onCancel={() => setReplyTo(null)}
                autoFocus
              />
            )}
          </div>
        </div>
      ))}
      <Composer
        placeholder={COMMENT_PLACEHOLDER}
        text={text}
        onText={setText}
        onSend={() => void send(text)}
        sendLabel="Comment"
      />
    </section>
  );
}
