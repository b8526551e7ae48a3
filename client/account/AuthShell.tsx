// The frame of the public account pages: the logo over one centred card, the shared footer.

import type { ReactNode } from "react";
import { Footer } from "../viewKit/footer/Footer";
import { BrandLogo } from "./BrandLogo";
import "./auth.css";

export function AuthShell({ children, labelledBy }: { children: ReactNode; labelledBy?: string }) {
  return (
    <div className="auth-page">
      <div className="auth-decoration" aria-hidden="true" />
      <main className="auth-card" aria-labelledby={labelledBy}>
        <BrandLogo />
        {children}
      </main>
      <Footer />
    </div>
  );
}
