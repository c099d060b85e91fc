import { render } from 'preact';
import './ui/fonts';
import './ui/base.css';
import { App } from './ui/App';
import { startLanguage } from './ui/common/lang';

startLanguage();
render(<App />, document.getElementById('app')!);
